#!/usr/bin/env python3
"""Fails when a folder includes a folder the module map does not allow it to use.

The map (docs/architecture.md): platform, engine, nrbf, then the game folders
bottom-up (state, sound, board_view, board, play_screen, menu, rewards, online,
startup, game); each may include only itself and the folders before it, except
nrbf, the save files' stream format, which uses nothing of the project. The back
ends implement the engine's and platform's seams. The services server (server/)
stands beside the game on state and what state uses, and includes no screen, view
or back end. app/, tools/, tests/, bench/ and fuzz/ sit on top. Only the back ends
and what sits on top may include an SDL header.

    tools/check_includes.py [ROOT]      ROOT: the source tree (default: this one)
"""
import pathlib
import re
import sys

LAYERS = ["platform", "engine", "nrbf", "state", "sound", "board_view", "board", "play_screen",
          "menu", "rewards", "online", "startup", "game"]
# Folders of the ladder that include only themselves.
SELF_CONTAINED = {"nrbf"}
BACK_ENDS = {"sdl": {"platform", "engine"}, "services": {"platform", "engine"},
             "headless": {"platform", "engine", "sdl", "services"},
             "web": {"platform", "engine", "sdl", "headless"}}
BESIDE = {"server": {"platform", "engine", "nrbf", "state"}}
TOP = ["app", "tools", "tests", "bench", "fuzz"]
SOURCES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def allowed_uses():
    uses = {layer: set(LAYERS[:i + 1]) for i, layer in enumerate(LAYERS)}
    for layer in SELF_CONTAINED:
        uses[layer] = {layer}
    for back_end, below in BACK_ENDS.items():
        uses[back_end] = below | {back_end}
    for folder, below in BESIDE.items():
        uses[folder] = below | {folder}
    everything = set(LAYERS) | set(BACK_ENDS) | set(BESIDE) | set(TOP)
    for top in TOP:
        uses[top] = everything
    return uses


def violations(root):
    uses = allowed_uses()
    folders = set(uses)
    for folder, allowed in sorted(uses.items()):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SOURCES:
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quote, target = match.groups()
                where = f"{path.relative_to(root)}:{number}"
                if quote == "<" and target.split("/")[0].startswith("SDL"):
                    if folder not in BACK_ENDS and folder not in TOP:
                        yield f"{where}: {folder}/ may not include the SDL header <{target}>"
                    continue
                used = target.split("/")[0]
                if quote == '"' and used in folders and used not in allowed:
                    yield f"{where}: {folder}/ may not include {target} ({used}/ is not below it)"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    found = list(violations(root.resolve()))
    for line in found:
        print(line, file=sys.stderr)
    if found:
        print(f"{len(found)} include(s) against the module map (docs/architecture.md)",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
