#!/usr/bin/env python3
"""Runs bench_linknet_echo in interleaved rounds and prints, for plain TCP and
TLS, the medians of the link and of the minimal reference client, and their
ratios against the link's targets (throughput at least 0.9 of the reference,
p50 round trip at most 1.5 times the reference's), with the process's CPU
time per packet beside them.

    python3 bench/linknet/echo_ratios.py build/release/bench/bench_linknet_echo [rounds]
"""
import json
import statistics
import subprocess
import sys


def run(binary, rounds):
    out = subprocess.run(
        [binary, f"--benchmark_repetitions={rounds}", "--benchmark_enable_random_interleaving=true",
         "--benchmark_format=json"],
        check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    return json.loads(out)["benchmarks"]


def medians(benchmarks):
    """Median of every run's figures, by benchmark family, argument and figure."""
    runs = {}
    for b in benchmarks:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        family, tls = b["run_name"].split("/")[:2]
        for figure in ("items_per_second", "cpu_us_per_pkt", "p50_us"):
            if figure in b:
                runs.setdefault((family, tls, figure), []).append(b[figure])
    return {key: (statistics.median(values), len(values)) for key, values in runs.items()}


def main():
    binary = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    m = medians(run(binary, rounds))
    for tls, name in (("0", "plain TCP"), ("1", "TLS")):
        try:
            link_tp, n = m[("BM_LinkEchoThroughput", tls, "items_per_second")]
            ref_tp, _ = m[("BM_ReferenceEchoThroughput", tls, "items_per_second")]
            link_p50, _ = m[("BM_LinkEchoLatency", tls, "p50_us")]
            ref_p50, _ = m[("BM_ReferenceEchoLatency", tls, "p50_us")]
        except KeyError as missing:
            print(f"{name}: no result for {missing}")
            continue
        tp_ratio = link_tp / ref_tp
        p50_ratio = link_p50 / ref_p50
        line = (f"{name} ({n} rounds): throughput {link_tp / 1000:.1f}k/s vs {ref_tp / 1000:.1f}k/s = "
                f"{tp_ratio:.2f} ({'met' if tp_ratio >= 0.9 else 'below'} 0.9); "
                f"p50 {link_p50:.1f} us vs {ref_p50:.1f} us = {p50_ratio:.2f}x "
                f"({'met' if p50_ratio <= 1.5 else 'above'} 1.5x)")
        link_cpu = m.get(("BM_LinkEchoThroughput", tls, "cpu_us_per_pkt"))
        ref_cpu = m.get(("BM_ReferenceEchoThroughput", tls, "cpu_us_per_pkt"))
        if link_cpu and ref_cpu:
            line += (f"; CPU per packet {link_cpu[0]:.1f} us vs {ref_cpu[0]:.1f} us = "
                     f"{link_cpu[0] / ref_cpu[0]:.2f}x")
        print(line)


if __name__ == "__main__":
    main()
