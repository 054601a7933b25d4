"""A career from a fresh store: the automatic player fights battle after
battle, and between legs of play buys what a player would, by tapping the
panels' buttons, until the third map is unlocked.

The policy: the next unlock in order (UNLOCKS) is bought as soon as the
coins cover it, and then the new map travelled to, or the new hero played.
On each map every unlocked hero is first tried for TRIAL_SECONDS of battle
(the newest first); from then on the hero played is the one that has earned
the most net coins a minute there. Playing the newest hero for good would stall the career:
hero 2 at grade 1 earns less than its blood refills cost. A grade upgrade of
the hero in play is bought only from the coins above the price of the next
unlock. The coins are looked at between legs of LEG_SECONDS of battle, so a
purchase comes at most a leg after the coins allow it."""

from . import runner

# In the order they are bought, with their prices on the hero and map panels.
UNLOCKS = (("hero2", 2000), ("map2", 4000), ("hero3", 5000), ("map3", 10000))
LEG_SECONDS = 180
# How long a hero is tried on a map before the best earner is chosen: long
# enough that a leg begun without blood or coins does not decide it.
TRIAL_SECONDS = 3 * LEG_SECONDS
# A career that has not unlocked the third map after this much battle ends.
MAX_MINUTES = 1500

# The buttons: the HUD's pause button opens the pause menu (tag 130), whose
# Button_3 opens the hero panel (133) and Button_4 the map panel (132).
OPEN_HERO_PANEL = ["tap Button_12", "tap 130/Button_3"]
CLOSE_HERO_PANEL = ["tap 133/Button_2"]
OPEN_MAP_PANEL = ["tap Button_12", "tap 130/Button_4"]
HERO_BUTTON = {1: "Button_8", 2: "Button_9_0", 3: "Button_10_0"}  # unlock, then upgrade
MAP_BUTTON = {2: "Button_9", 3: "Button_10"}  # unlock, then travel
# Travelling: the loading scene takes over in the frames after the tap.
REACH_BATTLE = ["wait 0.1", "wait-for-scene battle 60"]
# The HUD's hero switch, forward: 1 → 2 → 3 → 1 to the next unlocked hero.
SWITCH_HERO = ["tap Button_7"]


def plan(coins, next_unlock, hero, upgrade_price):
    """What to buy with `coins` before the next leg: the script lines, the
    unlocks bought (names), whether an upgrade is bought, and the coins
    left. `next_unlock` indexes UNLOCKS; `hero` is the hero in play and
    `upgrade_price` its next grade's price."""
    lines, bought = [], []
    while next_unlock < len(UNLOCKS) and coins >= UNLOCKS[next_unlock][1]:
        name, price = UNLOCKS[next_unlock]
        number = int(name[-1])
        if name.startswith("hero"):
            lines += OPEN_HERO_PANEL + [f"tap 133/{HERO_BUTTON[number]}"] + CLOSE_HERO_PANEL
        else:
            button = MAP_BUTTON[number]
            lines += OPEN_MAP_PANEL + [f"tap 132/{button}", f"tap 132/{button}"] + REACH_BATTLE
        coins -= price
        bought.append(name)
        next_unlock += 1
    saving = UNLOCKS[next_unlock][1] if next_unlock < len(UNLOCKS) else 0
    upgrade = not bought and next_unlock < len(UNLOCKS) and coins - upgrade_price >= saving
    if upgrade:
        lines += OPEN_HERO_PANEL + [f"tap 133/{HERO_BUTTON[hero]}"] + CLOSE_HERO_PANEL
        coins -= upgrade_price
    return lines, bought, upgrade, coins


def unlocked(player, name):
    """Whether the progress record shows the unlock `name` bought."""
    kind = "Hero" if name.startswith("hero") else "Map"
    return bool(player.get(f"are{kind}Unlock{name[-1]}"))


def switches(hero, want, player):
    """The taps of the HUD's forward switch that take `hero` to `want`,
    stepping over the heroes not unlocked."""
    cycle = [h for h in (1, 2, 3) if h == 1 or unlocked(player, f"hero{h}")]
    if hero not in cycle or want not in cycle:
        return []
    return SWITCH_HERO * ((cycle.index(want) - cycle.index(hero)) % len(cycle))


def best_hero(player, map_number, earned):
    """The hero to play next on `map_number`: one unlocked but not yet tried
    there for TRIAL_SECONDS (the newest first), else the best earner. `earned` maps
    (hero, map) to [net coins, seconds]."""
    heroes = [h for h in (1, 2, 3) if h == 1 or unlocked(player, f"hero{h}")]
    untried = [h for h in heroes if earned.get((h, map_number), [0, 0.0])[1] < TRIAL_SECONDS]
    if untried:
        return untried[-1]
    return max(heroes, key=lambda h: (earned[(h, map_number)][0] / earned[(h, map_number)][1], -h))


def catch_up(hero, map_number, player, earned):
    """Lines that finish what a purchase began or the policy wants: the
    newest map unlocked travelled to, the best hero for it played (a switch
    pressed while the hero attacks does nothing, so it is pressed again)."""
    lines = []
    want_map = 3 if unlocked(player, "map3") else 2 if unlocked(player, "map2") else 1
    if map_number != want_map:
        lines += OPEN_MAP_PANEL + [f"tap 132/{MAP_BUTTON[want_map]}"] + REACH_BATTLE
    return lines + switches(hero, best_hero(player, want_map, earned), player)


def play_career(game, store, seed, on_leg=lambda minutes: None):
    """Plays the career in the store file `store` (absent: a fresh store)
    and gives {"minutes": {...}, "upgrades": n, "timeline": [...]}: the
    minutes of battle at each unlock (when its purchase was made; None if
    the career ended first) and, after each leg, the coins, hero, map and
    grade, with an entry for each unlock. What was bought is read back from
    the game's progress record, not assumed. Each leg has its own seed,
    seed + leg number."""
    minutes = {name: None for name, _ in UNLOCKS}
    timeline = []
    played = 0.0
    upgrades = 0
    earned = {}  # (hero, map): [net coins, seconds of battle]
    pending = []  # the lines the next leg starts with
    leg = 0
    while played < MAX_MINUTES * 60:
        lines = ["wait-for-scene battle 60"] + pending + [
            "wait-for-scene battle 60", "dump {folder}/start.json",
            f"wait {LEG_SECONDS}", "dump {folder}/end.json"]
        states = runner.run(game, ["--store", store, "--autoplay", "--seed", str(seed + leg)],
                            lines, ["start.json", "end.json"])
        leg += 1
        start = runner.battle_of(states["start.json"], "career start")
        end = runner.battle_of(states["end.json"], "career end")
        before = played
        seconds = states["end.json"]["time"] - states["start.json"]["time"]
        played += seconds
        if (start["currentHeroId"], start["player"]["mapNumber"]) == (
                end["currentHeroId"], end["player"]["mapNumber"]):
            tally = earned.setdefault((end["currentHeroId"], end["player"]["mapNumber"]), [0, 0.0])
            tally[0] += end["player"]["coinsNumber"] - start["player"]["coinsNumber"]
            tally[1] += seconds
        on_leg(played / 60)
        player = end["player"]
        for name, _ in UNLOCKS:
            if minutes[name] is None and unlocked(player, name):
                minutes[name] = round(before / 60, 3)
                timeline.append({"minute": minutes[name], "event": name})
        coins = player["coinsNumber"]
        hero = end["currentHeroId"]
        timeline.append({"minute": round(played / 60, 3), "coins": coins, "hero": hero,
                         "map": player["mapNumber"], "grade": end["hero"]["grade"]})
        remaining = [i for i, (name, _) in enumerate(UNLOCKS) if not unlocked(player, name)]
        if not remaining:
            break
        buys, bought, upgrade, _ = plan(coins, remaining[0], hero, end["hero"]["upgradePrice"])
        pending = buys
        if bought:
            # Play what was bought at once: the map's battle or the new hero.
            after = dict(player)
            map_number = player["mapNumber"]
            for name in bought:
                after["are" + ("Hero" if name.startswith("hero") else "Map") + "Unlock" + name[-1]] = True
                if name.startswith("map"):
                    map_number = int(name[-1])  # the purchase travels there
            pending += catch_up(hero, map_number, after, earned)
        else:
            pending = catch_up(hero, player["mapNumber"], player, earned) + buys
        upgrades += upgrade
    return {"minutes": minutes, "upgrades": upgrades, "timeline": timeline}
