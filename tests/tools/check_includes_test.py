#!/usr/bin/env python3
"""The include check passes on the tree and fails on a copy of it with a planted
include that goes up the module map, or an SDL header in a game folder."""
import pathlib
import shutil
import subprocess
import sys
import tempfile

SOURCE = pathlib.Path(sys.argv[1])
CHECK = SOURCE / "tools" / "check_includes.py"
FOLDERS = ["platform", "engine", "nrbf", "state", "sound", "board_view", "board", "play_screen",
           "menu", "rewards", "online", "startup", "game", "sdl", "services", "headless", "server",
           "app", "tools"]


def run_check(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


def planted_copy(tmp, relative, line):
    root = pathlib.Path(tmp) / "tree"
    for folder in FOLDERS:
        if (SOURCE / folder).is_dir():
            shutil.copytree(SOURCE / folder, root / folder,
                            ignore=shutil.ignore_patterns("*.png", "*.json", "*.txt"))
    target = root / relative
    target.write_text(line + "\n" + target.read_text())
    return root


def main():
    failures = []
    clean = run_check(SOURCE)
    if clean.returncode != 0:
        failures.append("the tree itself fails:\n" + clean.stderr)
    plants = [
        ("board/cls_play.cpp", '#include "menu/cls_settings.h"', "board/ may not include menu/"),
        ("sound/cls_sound_manager.cpp", '#include "board_view/tile_look.h"', "sound/ may not include board_view/"),
        ("board_view/act_cell.cpp", '#include "board/cls_play.h"', "board_view/ may not include board/"),
        ("state/log_mgr.cpp", '#include "game/game_components.h"', "state/ may not include game/"),
        ("startup/cls_logo.cpp", '#include "game/game_dumps.h"', "startup/ may not include game/"),
        ("menu/cls_play_menu.cpp", '#include "rewards/cls_ad_mgr.h"', "menu/ may not include rewards/"),
        ("game/game_components.cpp", '#include "headless/harness.h"', "game/ may not include headless/"),
        ("play_screen/cls_play_obj.cpp", "#include <SDL.h>", "SDL header"),
        ("services/services_db.cpp", '#include "state/cls_data.h"', "services/ may not include state/"),
        ("server/api.cpp", '#include "services/embedded_services.h"', "server/ may not include services/"),
        ("server/store.cpp", '#include "board/cls_play.h"', "server/ may not include board/"),
        ("services/services_db.cpp", '#include "server/store.h"', "services/ may not include server/"),
        ("nrbf/reader.cpp", '#include "platform/files.h"', "nrbf/ may not include platform/"),
        ("engine/node.cpp", '#include "nrbf/format.h"', "engine/ may not include nrbf/"),
    ]
    for relative, line, expected in plants:
        with tempfile.TemporaryDirectory() as tmp:
            result = run_check(planted_copy(tmp, relative, line))
            if result.returncode != 1 or expected not in result.stderr:
                failures.append(f"{line} in {relative}: exit {result.returncode}\n{result.stderr}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
