"""Runs the game's headless runner as a child process and reads its dumps."""

import json
import os
import subprocess
import tempfile


class RunnerError(RuntimeError):
    pass


def run(game, args, script_lines, dumps):
    """Runs `game --headless ARGS --script S` with `script_lines` in a
    temporary folder; `dumps` names the dump files the script or the
    arguments write there ({folder} in an argument or line stands for it).
    Gives the parsed dumps by name. A run that fails, or a dump that is
    missing or not JSON, raises RunnerError naming the run."""
    with tempfile.TemporaryDirectory(prefix="balance-") as folder:
        script = os.path.join(folder, "run.script")
        with open(script, "w", encoding="utf-8") as f:
            for line in script_lines:
                f.write(line.format(folder=folder) + "\n")
        command = [game, "--headless", "--script", script] + [a.format(folder=folder) for a in args]
        done = subprocess.run(command, capture_output=True, text=True, errors="replace")
        if done.returncode != 0:
            raise RunnerError(f"{' '.join(command)}: exit status {done.returncode}: {done.stderr.strip()[:500]}")
        states = {}
        for name in dumps:
            path = os.path.join(folder, name)
            try:
                with open(path, encoding="utf-8") as f:
                    states[name] = json.load(f)
            except (OSError, ValueError) as e:
                raise RunnerError(f"{' '.join(command)}: no readable dump {name}: {e}") from e
        return states


def battle_of(state, what):
    """The dump's battle member, which a run in battle always has."""
    battle = state.get("battle") if isinstance(state, dict) else None
    if not isinstance(battle, dict) or not isinstance(battle.get("stats"), dict):
        raise RunnerError(f"the {what} dump shows no battle")
    return battle
