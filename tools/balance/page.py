"""The report's page: one self-contained HTML file, its charts inline SVG
drawn by matplotlib, nothing fetched from the network."""

import html
import io
import statistics

import matplotlib

matplotlib.use("svg")
import matplotlib.pyplot as plt  # noqa: E402  (after the backend is chosen)

from .battles import HEROES, MAPS  # noqa: E402

HERO_COLOURS = {1: "#d1495b", 2: "#00798c", 3: "#edae49"}
# The same seeds give the same page: no date, ids salted alike.
plt.rcParams.update({
    "svg.hashsalt": "pocket-brawl-balance",
    "svg.fonttype": "none",
    "font.size": 10,
    "figure.dpi": 96,
})


def svg_of(figure):
    """The figure as an <svg> element, without the XML prologue."""
    out = io.StringIO()
    figure.savefig(out, format="svg", metadata={"Date": None, "Creator": None}, bbox_inches="tight")
    plt.close(figure)
    text = out.getvalue()
    return text[text.index("<svg"):]


def per_minute(row, member):
    return row[member] * 60.0 / row["seconds"]


def cells(battles, value):
    """{(hero, map): [value of each seed's battle]}."""
    grid = {}
    for row in battles:
        grid.setdefault((row["hero"], row["map"]), []).append(value(row))
    return grid


def bar_chart(battles, value, title, unit):
    """Bars by map, one for each hero: the mean over the seeds, the whisker
    from the lowest to the highest."""
    grid = cells(battles, value)
    figure, axes = plt.subplots(figsize=(6.4, 3.2))
    width = 0.8 / len(HEROES)
    for i, hero in enumerate(HEROES):
        xs, means, low, high = [], [], [], []
        for m in MAPS:
            values = grid.get((hero, m))
            if not values:
                continue
            mean = statistics.fmean(values)
            xs.append(m + (i - 1) * width)
            means.append(mean)
            low.append(mean - min(values))
            high.append(max(values) - mean)
        axes.bar(xs, means, width, yerr=[low, high], capsize=3, color=HERO_COLOURS[hero],
                 label=f"hero {hero}")
    axes.set_xticks(list(MAPS), [f"map {m}" for m in MAPS])
    axes.set_ylabel(unit)
    axes.set_title(title)
    axes.axhline(0, color="#444", linewidth=0.6)
    axes.set_ylim(bottom=min(0, axes.get_ylim()[0]))
    axes.legend(frameon=False, ncols=3, loc="upper center", bbox_to_anchor=(0.5, -0.1))
    axes.spines[["top", "right"]].set_visible(False)
    return svg_of(figure)


def career_chart(career):
    points = [p for p in career["timeline"] if "coins" in p]
    figure, axes = plt.subplots(figsize=(8.0, 3.4))
    axes.plot([0] + [p["minute"] for p in points], [None] + [p["coins"] for p in points],
              color="#30638e", linewidth=1.4)
    for name, minute in career["minutes"].items():
        if minute is None:
            continue
        axes.axvline(minute, color="#888", linestyle="--", linewidth=0.8)
        axes.annotate(name, (minute, 1.0), xycoords=("data", "axes fraction"), rotation=90,
                      va="top", ha="right", fontsize=9)
    axes.set_xlabel("minutes of battle")
    axes.set_ylabel("coins")
    axes.set_title("The career's coins, and when each unlock was bought")
    axes.spines[["top", "right"]].set_visible(False)
    return svg_of(figure)


def summary_table(battles):
    head = ("<tr><th>hero</th><th>map</th><th>battles</th><th>kills/min</th>"
            "<th>coins earned/min</th><th>refills</th><th>skills</th><th>hit rate</th>"
            "<th>net coins</th><th>near an edge</th></tr>")
    rows = []
    for hero in HEROES:
        for m in MAPS:
            mine = [r for r in battles if r["hero"] == hero and r["map"] == m]
            if not mine:
                continue
            mean = lambda f: statistics.fmean(f(r) for r in mine)  # noqa: E731
            rows.append(
                f"<tr><td>{hero}</td><td>{m}</td><td>{len(mine)}</td>"
                f"<td>{mean(lambda r: per_minute(r, 'kills')):.1f}</td>"
                f"<td>{mean(lambda r: per_minute(r, 'coinsEarned')):.1f}</td>"
                f"<td>{mean(lambda r: r['refills']):.1f}</td>"
                f"<td>{mean(lambda r: r['skillsUsed']):.1f}</td>"
                f"<td>{mean(lambda r: r['hitRate']):.0%}</td>"
                f"<td>{mean(lambda r: r['netCoins']):.0f}</td>"
                f"<td>{mean(lambda r: r['edgeShare']):.0%}</td></tr>")
    return f"<table>{head}{''.join(rows)}</table>"


def milestone_table(career):
    cells_ = "".join(
        f"<tr><td>{html.escape(name)}</td><td>{'not reached' if m is None else f'{m:.1f}'}</td></tr>"
        for name, m in career["minutes"].items())
    return f"<table><tr><th>unlock</th><th>minutes of battle</th></tr>{cells_}</table>"


STYLE = """
body { font: 14px/1.4 sans-serif; margin: 2em auto; max-width: 60em; color: #222; }
h1 { font-size: 1.5em; } h2 { font-size: 1.15em; margin-top: 2em; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border-bottom: 1px solid #ddd; padding: 0.2em 0.7em; text-align: right; }
figure { margin: 1em 0; } figure svg { max-width: 100%; height: auto; }
"""


def write_page(report, path, seconds, runs):
    battles = report["battles"]
    career = report["career"]
    charts = [
        ("Coins earned per minute", bar_chart(battles, lambda r: per_minute(r, "coinsEarned"),
                                              "Coins earned per minute", "coins / min")),
        ("Enemies down per minute", bar_chart(battles, lambda r: per_minute(r, "kills"),
                                              "Enemies down per minute", "kills / min")),
        ("Blood refills bought", bar_chart(battles, lambda r: r["refills"],
                                           "Blood refills bought per battle", "refills")),
        ("Net coins", bar_chart(battles, lambda r: r["netCoins"],
                                "Net coins per battle (earned less refills)", "coins")),
        ("Hits landed", bar_chart(battles, lambda r: 100 * r["hitRate"],
                                  "Attacks whose hit landed", "% of presses")),
    ]
    figures = "".join(
        f'<figure class="chart" aria-label="{html.escape(t)}">{svg}</figure>' for t, svg in charts)
    page = f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<title>Pocket Brawl: balance report</title>
<style>{STYLE}</style></head><body>
<h1>Balance report</h1>
<p>{runs} seeded automatic battle(s) of {seconds} s for every hero on every map, and a career
from a fresh store until the third map is unlocked ({career["upgrades"]} grade upgrade(s) bought
on the way). Bars are the mean over the seeds; whiskers span the lowest to the highest.</p>
<h2>The career</h2>
{milestone_table(career)}
<figure class="chart" aria-label="Career">{career_chart(career)}</figure>
<h2>Battles</h2>
{summary_table(battles)}
{figures}
</body></html>
"""
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)
