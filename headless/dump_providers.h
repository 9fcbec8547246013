// Sections the game adds to a headless dump: the engine's dump sections.
#pragma once

#include "engine/dump_sections.h"

namespace headless {

using engine::DumpProvider;
using engine::DumpProviders;

}  // namespace headless
