"""Peak memory: the most that a process has had resident (VmHWM), read from /proc while it runs,
once what is measured has settled. brisvale_bench_load reads a load's own growth itself."""

import time

# After the dialog is drawn, before its peak is read: what the first drawing sets off is done.
SETTLE_SECONDS = 0.5


def peak_rss_mib(pid):
    with open(f"/proc/{pid}/status", encoding="utf-8") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError(f"no VmHWM for process {pid}")


def settled_peak_mib(pid):
    time.sleep(SETTLE_SECONDS)
    return peak_rss_mib(pid)
