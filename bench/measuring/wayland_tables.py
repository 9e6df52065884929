"""The Wayland tables: the goals on each compositor, then the figures of the three programs on each."""

COMPOSITORS = [("weston", "weston 10"), ("mutter", "mutter 43")]
PROGRAMS = [("qt_wayland", "stopwatch"), ("qt_empty_wayland", "empty Qt Wayland window"),
            ("wayland_bare", "bare Wayland client")]


def mib(kb):
    return f"{kb / 1024:.1f} MiB"


def x_figures(results):
    """The stopwatch's own figures on X from the same run, where measured: first complete paint, private and
    private dirty memory once shown, RSS after 10 s of counting."""
    s, m, cm = results["startup"].get("qt"), results["memory"].get("qt"), results["counting_memory"].get("qt")
    return {"painted_ms": s and s["painted_median_ms"], "private_kb": m and m["private_kb"],
            "private_dirty_kb": m and m["private_dirty_kb"], "counting_rss_kb": cm and cm["rss_kb"]}


def goals(results):
    """(goal, the figure on Wayland, the one it is held against, the largest ratio allowed, format, and a pair
    of figures shown beside them and not judged, or None) for each goal."""
    x = x_figures(results)
    cpu = lambda w, key: w[key]["running"]["cpu_percent"]
    wakeups = lambda w, key: w[key]["running"]["wakeups_per_s"]
    return [
        ("counting CPU ≤ 1.5 × the bare client's", lambda w: cpu(w, "qt_wayland"),
         lambda w: cpu(w, "wayland_bare"), 1.5, lambda v: f"{v:.2f} %", None),
        ("wakeups a second while counting ≤ 2 × the bare client's", lambda w: wakeups(w, "qt_wayland"),
         lambda w: wakeups(w, "wayland_bare"), 2.0, lambda v: f"{v:.0f}", None),
        ("RSS after 10 s counting ≤ 1.10 × the stopwatch's own on X, same font set",
         lambda w: w["qt_wayland"]["counting_rss_kb"], lambda w: x["counting_rss_kb"], 1.10, mib, None),
        # Clean library pages count as private while no other process maps them: the dirty part is beside it.
        ("private memory once shown ≤ 1.25 × the stopwatch's own on X (in brackets: private dirty, not judged)",
         lambda w: w["qt_wayland"]["private_kb"], lambda w: x["private_kb"], 1.25, mib,
         (lambda w: w["qt_wayland"]["private_dirty_kb"], lambda w: x["private_dirty_kb"])),
        ("first complete frame ≤ 1.25 × the stopwatch's own first complete paint on X",
         lambda w: w["qt_wayland"]["first_frame_ms"], lambda w: x["painted_ms"], 1.25, lambda v: f"{v:.1f} ms",
         None),
    ]


def wayland_goals_table(results):
    w = results.get("wayland", {})
    measured = [(name, label) for name, label in COMPOSITORS if name in w]
    if not measured:
        return ""
    rows = ["| Goal on Wayland (medians) |" + "".join(f" {label}: stopwatch | against | ratio | |"
                                                     for _, label in measured),
            "|---|" + "---|---|---|---|" * len(measured)]
    for goal, value, against, limit, fmt, beside in goals(results):
        line = f"| {goal} |"
        for name, _ in measured:
            v, a = value(w[name]), against(w[name])
            if a is None:
                line += f" {fmt(v)} | not measured | | |"
                continue
            cells = [fmt(v), fmt(a), f"{v / a:.2f} ×"]
            if beside:
                bv, ba = (figure(w[name]) for figure in beside)
                cells = [f"{cell} ({extra})" for cell, extra in zip(cells, [fmt(bv), fmt(ba), f"{bv / ba:.2f} ×"])]
            line += f" {' | '.join(cells)} | {'met' if v / a <= limit else '**not met**'} |"
        rows.append(line)
    line = "| stopped: 0 wakeups a second, as on X |"
    for name, _ in measured:
        stopped = w[name]["qt_wayland"]["stopped"]["wakeups_per_s"]
        line += f" {stopped:.1f} | 0 | | {'met' if stopped == 0 else '**not met**'} |"
    rows.append(line)
    return "\n".join(rows)


def wayland_figures_table(results):
    w = results.get("wayland", {})
    measured = [(name, label) for name, label in COMPOSITORS if name in w]
    if not measured:
        return ""
    columns = [(name, key) for name, _ in measured for key, _ in PROGRAMS]
    x = x_figures(results)
    rows = ["| Figure (medians) |" + "".join(f" {label}: {program} |" for name, label in measured
                                             for _, program in PROGRAMS) + " stopwatch on X |",
            "|---|" + "---|" * (len(columns) + 1)]

    def line(figure, field, fmt, on_x=None):
        cells = "".join(f" {fmt(field(w[name][key]))} |" for name, key in columns)
        rows.append(f"| {figure} |{cells} {'' if on_x is None else fmt(on_x)} |")

    line("counting CPU, % of one core", lambda r: r["running"]["cpu_percent"], lambda v: f"{v:.2f} %")
    line("wakeups a second while counting (voluntary switches, all threads)", lambda r: r["running"]["wakeups_per_s"],
         lambda v: f"{v:.0f}")
    line("RSS after 10 s counting", lambda r: r["counting_rss_kb"], mib, x["counting_rss_kb"])
    line("private memory after 10 s counting (Private_Clean + Private_Dirty)", lambda r: r["counting_private_kb"], mib)
    line("private dirty memory after 10 s counting (Private_Dirty + SwapPss)", lambda r: r["counting_private_dirty_kb"],
         mib)
    line("RSS once shown", lambda r: r["rss_kb"], mib)
    line("private memory once shown", lambda r: r["private_kb"], mib, x["private_kb"])
    line("private dirty memory once shown", lambda r: r["private_dirty_kb"], mib, x["private_dirty_kb"])
    def first_frame(r):
        return f"{r['first_frame_ms']:.1f} ms ({min(r['first_frames_ms']):.0f}–{max(r['first_frames_ms']):.0f})"

    on_x = "" if x["painted_ms"] is None else f"{x['painted_ms']:.1f} ms"
    rows.append("| first complete frame: start → first commit of the window with a buffer; median (range) (on X: "
                "first complete paint) |" + "".join(f" {first_frame(w[name][key])} |" for name, key in columns)
                + f" {on_x} |")
    line("stopped: wakeups a second", lambda r: r["stopped"]["wakeups_per_s"], lambda v: f"{v:.1f}")
    rows.append("\nThe stopped figures of the empty window and the bare client are those programs shown and idle "
                "(`empty_window`, `wayland_counting stopped`); their counting figures are `empty_window tick` and "
                "`wayland_counting`.")
    return "\n".join(rows)


def wayland_table(results):
    """The goals, then the figures, with the compositors not measured and why."""
    missing = [f"{name} not measured: {results['not_measured'][f'wayland_{name}']}." for name, _ in COMPOSITORS
               if f"wayland_{name}" in results.get("not_measured", {})]
    return "\n\n".join(filter(None, [wayland_goals_table(results), wayland_figures_table(results), " ".join(missing)]))
