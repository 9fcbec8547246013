// The JSON a headless `dump` writes.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "headless/dump_providers.h"

namespace headless {

// `screen` (the active screen's name), `texts` (name -> text of every shown,
// named text object; the first in tree order wins a shared name) and every
// section of `providers` that is not null.
nlohmann::json BuildDump(const engine::Engine& game, const DumpProviders& providers);

}  // namespace headless
