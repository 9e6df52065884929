"""The Markdown tables: the main one with goals and floors, then the diagnosis tables."""

from .ticks import CADENCE_SECONDS, NOMINAL_TICKS


HOSTS = [("qt", "Qt host", "qt_empty", "timerfd"), ("win32", "Win32 host (Wine)", "win32_empty", "timerfd_wine")]
FLOORS = [("qt_empty", "empty Qt window"), ("qt_counting", "empty Qt window, counting"),
          ("xlib", "bare Xlib client, counting"),
          ("win32_empty", "empty WS_POPUP (Wine)"), ("win32_counting", "empty WS_POPUP, counting (Wine)"),
          ("win32_keyed", "colour-keyed WS_POPUP showing the skin, counting (Wine)"),
          ("timerfd", "timerfd loop"), ("xclock", "xclock")]
# The floor that does the same work as each host while it counts.
SAME_WORK_FLOORS = {"qt": "xlib", "win32": "win32_keyed"}


def font_sets_table(results):
    """The Qt host on the lean and the desktop font sets, against each other and against the empty window."""
    s, m, cm = results["startup"], results["memory"], results["counting_memory"]
    if "qt_lean" not in s or "qt" not in s:
        return ""
    mib = lambda kb: f"{kb / 1024:.1f} MiB"

    def line(figure, table_, field, fmt, desktop_goal, empty_goal):
        lean, desktop = table_["qt_lean"][field], table_["qt"][field]
        empty = table_.get("qt_empty_lean", {}).get(field)
        cells = [figure, fmt(lean), fmt(desktop), f"{desktop / lean:.2f} ×"]
        cells.append("" if desktop_goal is None else f"≤ {desktop_goal:.2f} ×: {'met' if desktop / lean <= desktop_goal else '**missed**'}")
        if desktop_goal is not None and field == "private_kb":  # the part of it that no other program moves
            cells[-1] += f" (private dirty {table_['qt']['private_dirty_kb'] / table_['qt_lean']['private_dirty_kb']:.2f} ×)"
        cells += ["" if empty is None else fmt(empty), "" if empty is None else f"{lean / empty:.2f} ×"]
        cells.append("" if empty_goal is None or empty is None else
                     f"≤ {empty_goal:.2f} ×: {'met' if lean / empty <= empty_goal else '**missed**'}")
        return "| " + " | ".join(cells) + " |"

    ms = lambda v: f"{v:.1f} ms"
    rows = ["| Qt host, medians | lean fonts | desktop fonts | desktop / lean | goal | empty Qt window, lean | "
            "lean / empty | goal |", "|---|---|---|---|---|---|---|---|",
            line("Start-up: exec → first complete paint", s, "painted_median_ms", ms, 1.15, 1.25),
            line("Start-up: exec → mapped with final shape", s, "median_ms", ms, None, None),
            line("Memory once shown: resident (RSS)", m, "rss_kb", mib, None, 1.12),
            line("Memory once shown: private (Private_Clean + Private_Dirty)", m, "private_kb", mib, 1.15, None),
            line("Memory once shown: private dirty (Private_Dirty + SwapPss)", m, "private_dirty_kb", mib, None, None)]
    if "qt_lean" in cm and "qt" in cm:
        rows += [line("Memory after 10 s of counting: resident (RSS); the empty window idle", cm, "rss_kb", mib,
                      None, 1.12),
                 line("Memory after 10 s of counting: private", cm, "private_kb", mib, 1.15, None),
                 line("Memory after 10 s of counting: private dirty", cm, "private_dirty_kb", mib, None, None)]
    if "qt_scale2" in m:
        rows.append(f"\nThe Qt host at scale 2 (`QT_SCALE_FACTOR=2`, desktop fonts): RSS once shown "
                    f"{mib(m['qt_scale2']['rss_kb'])}, private {mib(m['qt_scale2']['private_kb'])}, private dirty "
                    f"{mib(m['qt_scale2']['private_dirty_kb'])}; first complete "
                    f"paint {ms(s['qt_scale2']['painted_median_ms'])}.")
        if "qt_same_work_scale2" in m:
            same = m["qt_same_work_scale2"]
            ratio = m["qt_scale2"]["rss_kb"] / same["rss_kb"]
            rows[-1] += (f" The same work in a plain `QRasterWindow` at scale 2: RSS {mib(same['rss_kb'])}, private "
                         f"{mib(same['private_kb'])}, private dirty {mib(same['private_dirty_kb'])}; first complete paint "
                         f"{ms(s['qt_same_work_scale2']['painted_median_ms'])}. RSS {ratio:.2f} × the same-work "
                         f"window's, goal ≤ 1.00 ×: {'met' if ratio <= 1.0 else '**missed**'}.")
    return "\n".join(rows)


def table(results):
    """One row per figure: each host's value, its ratio or difference to its floor, whether it meets the goal;
    then the baselines' own values."""
    s, m, st, run, cad, work = (results[k] for k in ("startup", "memory", "stopped", "running", "cadence", "work"))
    not_measured = results.get("not_measured", {})
    rows = ["| Figure | Goal |" + "".join(f" {label} | vs floor | goal |" for _, label, _, _ in HOSTS) +
            "".join(f" {label} |" for _, label in FLOORS),
            "|" + "---|" * (2 + 3 * len(HOSTS) + len(FLOORS))]

    def row(figure, goal, host, floor):
        """host(key, floor key, cadence floor key) -> (value, vs floor, ok) or None; floor(key) -> text or None."""
        line = f"| {figure} | {goal} |"
        for key, _, floor_key, cadence_key in HOSTS:
            cells = None if key in not_measured else host(key, floor_key, cadence_key)
            if cells is None:
                line += " not measured | | |" if key in not_measured else " — | | |"
            else:
                value, compared, ok = cells
                line += f" {value} | {compared} | {'' if ok is None else ('met' if ok else '**missed**')} |"
        for key, _ in FLOORS:
            text = floor(key)
            line += f" {'' if text is None else text} |"
        rows.append(line)

    def compare(table_, field, goal, fmt):
        def host(key, floor_key, _):
            if key not in table_:
                return None
            value = table_[key][field]
            if floor_key not in table_:
                return fmt(value), "", None
            r = value / table_[floor_key][field]
            return fmt(value), f"{r:.2f} ×", r <= goal
        return host

    def plain(table_, field, fmt):
        return lambda key: fmt(table_[key][field]) if key in table_ else None

    def startup_text(key):
        x = s[key]
        return f"{x['median_ms']:.1f} ms ({x['min_ms']:.0f}–{x['max_ms']:.0f})"

    def startup(key, floor_key, _):
        if key not in s:
            return None
        value, compared, ok = compare(s, "median_ms", 1.15, lambda v: "")(key, floor_key, None)
        return startup_text(key), compared, ok

    row("Start-up: exec → mapped with final shape; median (range) of runs", "≤ 1.15 × floor", startup,
        lambda key: startup_text(key) if key in s else None)

    def painted_text(key):
        x = s[key]
        return f"{x['painted_median_ms']:.1f} ms ({x['painted_min_ms']:.0f}–{x['painted_max_ms']:.0f})"

    def painted(key, floor_key, _):
        if key not in s:
            return None
        value, compared, ok = compare(s, "painted_median_ms", 1.25, lambda v: "")(key, floor_key, None)
        return painted_text(key), compared, ok

    row("Start-up: exec → first complete paint (the last drawing before the window goes quiet); median (range)",
        "≤ 1.25 × floor", painted, lambda key: painted_text(key) if key in s else None)
    for figure, field in (("Memory once shown: resident (RSS)", "rss_kb"),
                          ("Memory once shown: proportional (PSS)", "pss_kb")):
        fmt = lambda kb: f"{kb / 1024:.1f} MiB"
        row(figure, "≤ 1.10 × floor", compare(m, field, 1.10, fmt), plain(m, field, fmt))
    cm = results["counting_memory"]

    def counting_rss(key, floor_key, _):
        """The counting host against the floor started beside it, idle."""
        if key not in cm:
            return None
        value = cm[key]["rss_kb"]
        if floor_key not in cm:
            return f"{value / 1024:.1f} MiB", "", None
        r = value / cm[floor_key]["rss_kb"]
        return f"{value / 1024:.1f} MiB", f"{r:.2f} ×", r <= 1.10

    row("Memory after 10 s of counting: resident (RSS); the floor started beside it, idle", "≤ 1.10 × floor",
        counting_rss, lambda key: f"{cm[key]['rss_kb'] / 1024:.1f} MiB" if key in cm else None)

    row("Stopped: wakeups in 10 s", "0",
        lambda key, *_: (f"{st[key]['wakeups']:.0f}", "", st[key]["wakeups"] == 0) if key in st else None,
        plain(st, "wakeups", lambda v: f"{v:.0f}"))
    row("Stopped: CPU time in 10 s", "",
        lambda key, *_: (f"{st[key]['cpu_ms']:.2f} ms", "", None) if key in st else None,
        plain(st, "cpu_ms", lambda v: f"{v:.2f} ms"))
    row("Running: wakeups per second", "≤ 50",
        lambda key, *_: (f"{run[key]['wakeups_per_s']:.1f}", "", run[key]["wakeups_per_s"] <= 50)
        if key in run else None, plain(run, "wakeups_per_s", lambda v: f"{v:.1f}"))
    def cpu(key, *_):
        if key not in run:
            return None
        value = run[key]["cpu_percent"]
        floor_key = SAME_WORK_FLOORS[key]
        if floor_key not in run or not run[floor_key]["cpu_percent"]:
            return f"{value:.3f} %", "", None
        r = value / run[floor_key]["cpu_percent"]
        return f"{value:.3f} %", f"{r:.2f} ×", r <= 1.5

    row("Running: CPU, % of one core, against the same work done bare (the bare Xlib client; the colour-keyed "
        "counting WS_POPUP), in the same windows", "≤ 1.5 × same-work floor", cpu,
        plain(run, "cpu_percent", lambda v: f"{v:.3f} %"))

    def cadence_row(figure, goal, field, fmt, ok=None, delta=False):
        def host(key, _, cadence_key):
            if key + "_ticks" not in cad:
                return None
            value = cad[key + "_ticks"][field]
            compared = ""
            if delta and cadence_key in cad:
                compared = f"{value - cad[cadence_key][field]:+.3f} ms"
            good = None
            if ok:
                good = ok(value, cad[cadence_key][field] if cadence_key in cad else None)
            return fmt(value), compared, good
        row(figure, goal, host, lambda key: fmt(cad[key][field]) if key in cad else None)

    cadence_row(f"Ticks delivered in {CADENCE_SECONDS} s of counting (of {NOMINAL_TICKS})", f"≥ {NOMINAL_TICKS - 1}",
                "ticks", str, lambda v, _: v >= NOMINAL_TICKS - 1)
    cadence_row("Mean tick interval", "20 ms", "mean_interval_ms", lambda v: f"{v:.4f} ms")
    cadence_row("Drift: median lateness of the last 5 s − of the first 5 s", "no drift (< 1 ms)", "drift_ms",
                lambda v: f"{v:+.3f} ms", lambda v, _: abs(v) < 1.0)
    cadence_row("Lateness: median", "", "lateness_median_ms", lambda v: f"{v:.3f} ms", delta=True)
    cadence_row("Lateness: 99th percentile", "≤ floor + 1 ms", "lateness_p99_ms", lambda v: f"{v:.3f} ms",
                lambda v, f: None if f is None else v - f <= 1.0, delta=True)
    cadence_row("Lateness: largest", "", "lateness_max_ms", lambda v: f"{v:.3f} ms", delta=True)

    for kind, label in (("ordinary", "ordinary tick"), ("seconds", "seconds carry"), ("minutes", "minutes carry")):
        goal = "≤ 12,000" if kind == "ordinary" else ""
        row(f"Instructions per tick on the UI thread, {label}", goal,
            lambda key, *_, kind=kind: (f"{work[kind]['per_tick']:,.0f}", "",
                                        work[kind]["per_tick"] <= 12_000 if kind == "ordinary" else None)
            if key == "qt" and kind in work else None, lambda key: None)
    d = results["diagnosis"]
    row("Heap allocations per ordinary tick (tick_work, 1,000 ticks)", "0",
        lambda key, *_: (f"{d['tick_cpu_back_to_back']['allocations_per_tick']:.2f}", "",
                         d["tick_cpu_back_to_back"]["allocations_per_tick"] == 0)
        if key == "qt" and "tick_cpu_back_to_back" in d else None, lambda key: None)
    return "\n".join(rows)


def threads_table(results):
    run = results["running"]
    rows = ["| Running: wakeups per second by thread (median of windows) | threads |", "|---|---|"]
    labels = {key: label for key, label, *_ in HOSTS} | dict(FLOORS)
    for key in ("qt", "qt_counting", "xlib", "win32", "win32_counting", "win32_keyed", "timerfd"):
        label = labels[key]
        if key in run:
            threads = ", ".join(f"{name} {rate:.1f}" for name, rate in
                                sorted(run[key]["threads_per_s"].items(), key=lambda item: -item[1]))
            rows.append(f"| {label} | {threads} |")
    return "\n".join(rows) if len(rows) > 2 else ""


def cadence_diagnosis_table(results):
    cad = results["cadence"]
    rows = ["| Tick cadence, 30 s each | ticks | mean interval | lateness median | 99th percentile | largest |",
            "|---|---|---|---|---|---|"]
    for key, label in (("qt_ticks", "Qt host (Qt's glib event dispatcher, as shipped)"),
                       ("timerfd", "timerfd loop, at the same time"),
                       ("qt_ticks_no_glib", "Qt host with QT_NO_GLIB=1 (Qt's own event dispatcher)"),
                       ("timerfd_no_glib", "timerfd loop, at the same time"),
                       ("win32_ticks", "Win32 host under Wine"), ("timerfd_wine", "timerfd loop, at the same time")):
        if key in cad:
            c = cad[key]
            rows.append(f"| {label} | {c['ticks']} | {c['mean_interval_ms']:.4f} ms | {c['lateness_median_ms']:.3f} ms "
                        f"| {c['lateness_p99_ms']:.3f} ms | {c['lateness_max_ms']:.3f} ms |")
    return "\n".join(rows) if len(rows) > 2 else ""


def cpu_diagnosis_table(results):
    d, run = results["diagnosis"], results["running"]
    if "tick_cpu_back_to_back" not in d or "qt" not in run:
        return ""
    per_wakeup = run["qt"]["cpu_percent"] * 10_000 / max(run["qt"]["wakeups_per_s"], 1)
    rows = ["| CPU time on this machine | µs |", "|---|---|",
            f"| one wakeup of the running stopwatch (running CPU ÷ wakeups) | {per_wakeup:.0f} |",
            f"| one ordinary tick in tick_work, ticks back to back, never sleeping | "
            f"{d['tick_cpu_back_to_back']['us_per_tick']:.0f} |"]
    if "timerfd" in run:
        per_wakeup = run["timerfd"]["cpu_percent"] * 10_000 / max(run["timerfd"]["wakeups_per_s"], 1)
        rows.append(f"| one wakeup of the bare timerfd loop, which does nothing | {per_wakeup:.0f} |")
    if "xlib" in run:
        per_wakeup = run["xlib"]["cpu_percent"] * 10_000 / max(run["xlib"]["wakeups_per_s"], 1)
        rows.append(f"| one wakeup of the bare Xlib client, which fills and draws its box | {per_wakeup:.0f} |")
    return "\n".join(rows)


def map_and_shape_table(results):
    s = results["startup"]
    rows = ["| Start-up, medians of runs | viewable | with final shape | first complete paint | shape changes after the map |",
            "|---|---|---|---|---|"]
    for key, label in (("qt", "Qt host"), ("qt_empty", "empty Qt window"), ("win32", "Win32 host (Wine)"),
                       ("win32_empty", "empty WS_POPUP (Wine)"), ("xclock", "xclock")):
        if key in s:
            rows.append(f"| {label} | {s[key]['mapped_median_ms']:.1f} ms | {s[key]['median_ms']:.1f} ms | "
                        f"{s[key]['painted_median_ms']:.1f} ms | {s[key]['late_shape_changes']} at most |")
    return "\n".join(rows) if len(rows) > 2 else ""


def memory_breakdown_table(results, section="memory", title="Resident memory by mapping once shown"):
    m = results[section]
    if "qt" not in m or "qt_empty" not in m:
        return ""
    qt, empty = m["qt"]["rss_by_mapping_kb"], m["qt_empty"]["rss_by_mapping_kb"]
    # The counting empty window, where measured beside them, draws its number through Qt's text engine.
    text = m["qt_counting"]["rss_by_mapping_kb"] if "qt_counting" in m else None
    differences = sorted(((qt.get(n, 0) - empty.get(n, 0), n) for n in set(qt) | set(empty)), reverse=True)
    rows = [f"| {title} (median of runs) | empty Qt window | Qt host | difference |"
            + (" empty Qt window, counting |" if text else ""),
            "|---|---|---|---|" + ("---|" if text else "")]
    shown = set()
    for difference, name in differences:
        if abs(difference) >= 64:
            shown.add(name)
            rows.append(f"| {name} | {empty.get(name, 0):,} kB | {qt.get(name, 0):,} kB | {difference:+,} kB |"
                        + (f" {text.get(name, 0):,} kB |" if text else ""))
    rest = lambda group: sum(kb for name, kb in group.items() if name not in shown)
    rows.append(f"| everything else | {rest(empty):,} kB | {rest(qt):,} kB | {rest(qt) - rest(empty):+,} kB |"
                + (f" {rest(text):,} kB |" if text else ""))
    return "\n".join(rows)


def syscalls_table(results):
    d = results["diagnosis"]
    hosts = [(k, label) for k, label in (("syscalls_qt", "Qt host"), ("syscalls_win32", "Win32 host (Wine)"),
                                         ("syscalls_win32_keyed", "colour-keyed WS_POPUP showing the skin (Wine)"))
             if k in d]
    if not hosts:
        return ""
    rows = ["| System calls per tick while counting (strace -c, 5 s) |" + "".join(f" {l} |" for _, l in hosts),
            "|---|" + "---|" * len(hosts)]
    names = sorted({n for k, _ in hosts for n in d[k]}, key=lambda n: -max(d[k].get(n, 0) for k, _ in hosts))
    for name in names[:12]:
        rows.append(f"| {name} |" + "".join(f" {d[k].get(name, 0):.1f} |" for k, _ in hosts))
    rows.append("| all |" + "".join(f" {sum(d[k].values()):.1f} |" for k, _ in hosts))
    return "\n".join(rows)


def work_breakdown_table(results):
    work = results["work"]
    if "ordinary_breakdown" not in work:
        return ""
    total = work["ordinary"]["per_tick"]
    rows = ["| Ordinary tick, inclusive instructions | per tick | share |", "|---|---|---|",
            f"| all of it (MeasuredTick: the tick as the host's timer delivers it, with its repaint, then one pass "
            f"of the event loop) | {total:,.0f} | 100 % |",
            f"| for comparison: the event loop pass alone (MeasuredIdle) | "
            f"{work['ordinary']['idle_pass']:,.0f} | {100 * work['ordinary']['idle_pass'] / total:.0f} % |"]
    for label, value in work["ordinary_breakdown"].items():
        rows.append(f"| {label.replace('  ', '&nbsp;&nbsp;')} | {value:,.0f} | {100 * value / total:.0f} % |")
    return "\n".join(rows)


def startup_breakdown_table(results):
    d = results["diagnosis"]
    if "startup_qt" not in d or "startup_qt_empty" not in d:
        return ""
    rows = ["| Start-up instructions until mapped (callgrind) | empty window | stopwatch |", "|---|---|---|",
            f"| whole process | {d['startup_qt_empty']['total'] / 1e6:.1f} M | {d['startup_qt']['total'] / 1e6:.1f} M |"]
    for label in d["startup_qt"]["parts"]:
        empty = d["startup_qt_empty"]["parts"].get(label, 0)
        rows.append(f"| {label.replace('  ', '&nbsp;&nbsp;')} | {empty / 1e6:.1f} M | "
                    f"{d['startup_qt']['parts'][label] / 1e6:.1f} M |")
    return "\n".join(rows)


def scales_table(results):
    """The Qt host at each display scale against the floors at that scale, with the goals."""
    sc, work = results.get("scales"), results.get("scale_work", {})
    if not sc:
        return ""
    verdict = lambda ok: "met" if ok else "**missed**"
    spread = lambda r: "–".join(f"{f(x['cpu_ratio'] for x in r['runs']):.2f}" for f in (min, max))
    lean = lambda r: (f"{r['lean_rss_kb'] / 1024:.1f} MiB, {r['lean_plain_rss_kb'] / 1024:.1f} MiB, "
                      f"{r['lean_rss_ratio']:.2f} ×: {verdict(r['lean_rss_ratio'] <= 1.0)}" if "lean_rss_kb" in r else "—")
    rows = ["| Scale (medians of interleaved rounds) | counting CPU | bare Xlib client | ratio (rounds' least–most; goal ≤ 1.5 ×) | "
            "wakeups/s | instructions/tick | allocations/tick (goal 0) | RSS after 10 s | plain counting Qt window | "
            "ratio (goal ≤ 1.00 ×) | lean fonts: RSS, plain window, ratio (goal ≤ 1.00 ×) | private growth shown → 10 s "
            "| private dirty growth shown → 10 s | files mapped twice (goal none) |",
            "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for name, r in sc.items():
        w = work.get(name, {})
        instructions = f"{w['instructions_per_tick']:,.0f}" if w else "—"
        allocations = f"{w['allocations_per_tick']:.2f}: {verdict(w['allocations_per_tick'] == 0)}" if w else "—"
        goal = 1.35 if name == "1" else 1.5
        rows.append(f"| {name} | {r['cpu_percent']:.2f} % | {r['xlib_cpu_percent']:.2f} % | {r['cpu_ratio']:.2f} × "
                    f"({spread(r)}): {verdict(r['cpu_ratio'] <= goal)}{' (≤ 1.35 × at 1)' if name == '1' else ''} | "
                    f"{r['wakeups_per_s']:.1f} | {instructions} | {allocations} | "
                    f"{r['rss_kb'] / 1024:.1f} MiB | {r['plain_rss_kb'] / 1024:.1f} MiB | {r['rss_ratio']:.2f} ×: "
                    f"{verdict(r['rss_ratio'] <= 1.0)} | {lean(r)} | {r['private_growth_kb']:+.0f} kB | "
                    f"{r['private_dirty_growth_kb']:+.0f} kB | "
                    f"{', '.join(r['mapped_twice']) or 'none'} |")
    rounds = len(next(iter(sc.values()))["runs"])
    rows.append(f"\n{rounds} rounds; each round starts the five programs side by side on the bench's display (the "
                "stopwatch and the plain window on both font sets, the Xlib client), moves the pointer over the three "
                "pushers of each stopwatch and the same places of each plain window, starts the counts and samples "
                "10 s. Xft.dpi rows set the X resource before the programs start; the "
                "Xlib client draws its box at the same device size, its count in the server's default font.")
    return "\n".join(rows)
