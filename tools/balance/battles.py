"""One seeded automatic battle of one hero on one map, as a report row."""

from . import runner

HEROES = (1, 2, 3)
MAPS = (1, 2, 3)
# Kinds 1 to 15 are the enemies; kind 16 is the creature collected by touch.
ENEMY_KINDS = 15


def battle_args(hero, map_number, seed, seconds):
    """The runner's options for the battle: the hero and map unlocked and
    chosen in a fresh store, the automatic player, the time, the seed."""
    return [
        "--set", f"heroID={hero}", "--set", f"areHeroUnlock{hero}=true",
        "--set", f"mapNumber={map_number}", "--set", f"areMapUnlock{map_number}=true",
        "--autoplay", "--seconds", str(seconds), "--seed", str(seed),
        "--dump", "{folder}/end.json",
    ]


def play_battle(game, hero, map_number, seed, seconds):
    """Plays the battle and gives its row of the report."""
    states = runner.run(
        game, battle_args(hero, map_number, seed, seconds),
        ["wait-for-scene battle 60", "dump {folder}/start.json"], ["start.json", "end.json"])
    start = runner.battle_of(states["start.json"], "start")
    end = runner.battle_of(states["end.json"], "end")
    if end.get("currentHeroId") != hero or end["player"].get("mapNumber") != map_number:
        raise runner.RunnerError(f"hero {hero} on map {map_number}: the battle ran another hero or map")
    stats = end["stats"]
    accepted = stats["attacksAccepted"]
    return {
        "hero": hero,
        "map": map_number,
        "seed": seed,
        "seconds": seconds,
        "kills": sum(stats["killsByKind"][:ENEMY_KINDS]),
        "coinsEarned": stats["coinsEarned"],
        "refills": stats["refillsBought"],
        "skillsUsed": stats["skillsUsed"],
        "hitRate": round(stats["attacksLanded"] / accepted, 4) if accepted else 0.0,
        "netCoins": end["player"]["coinsNumber"] - start["player"]["coinsNumber"],
        "edgeShare": round(stats["ticksNearEdge"] / stats["ticks"], 4) if stats["ticks"] else 0.0,
    }
