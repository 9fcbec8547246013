// The JSON a headless `dump` writes.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/dump_sections.h"
#include "engine/engine.h"

namespace headless {

// `screen` (the active screen's name), `texts` (name -> text of every shown,
// named text object; the first in tree order wins a shared name), `layout`
// (name -> {"box": [x, y, w, h]} of every shown object in screen pixels, top-left
// origin, plus "ink", the drawn text's box, for a text; the first shown of a name)
// and every section of `providers` that is not null.
nlohmann::json BuildDump(const engine::Engine& game, const engine::DumpProviders& providers);

}  // namespace headless
