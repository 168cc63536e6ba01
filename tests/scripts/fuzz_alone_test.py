#!/usr/bin/env python3
"""Checks scripts/fuzz_alone.sh, the judgement of a fuzz input that timed out: run alone, an
input is slow when it takes the limit in processor time or stalls that long (asleep, blocked),
and quick when only a busy machine made it slow. The target is fuzz/burn.cpp, run by the test
build's stand-in of libFuzzer's driver (the program named on the command line): an input
"N" spends N ms of processor time, "sleep N" sleeps N ms."""
import os
import subprocess
import sys
import tempfile
import unittest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(REPOSITORY, "scripts", "fuzz_alone.sh")
TARGET = None
# The limit of one input in the tests, in s: the script's smallest, to keep the tests short.
LIMIT = 1


def judge(text, taskset=()):
    """The script's verdict line on an input holding text, the run pinned as taskset says."""
    with tempfile.TemporaryDirectory() as scratch:
        unit = os.path.join(scratch, "unit")
        with open(unit, "w") as file:
            file.write(text)
        done = subprocess.run(list(taskset) + ["bash", SCRIPT, TARGET, unit, str(LIMIT), os.path.join(scratch, "run")],
                              capture_output=True, text=True, timeout=120)
        if done.returncode != 0:
            raise AssertionError("fuzz_alone.sh failed: " + done.stderr)
        return done.stdout.strip()


class AloneVerdicts(unittest.TestCase):
    def test_quiet_machine(self):
        cases = [
            # (input, verdict starts with, why)
            ("200", "quick ", "a fifth of the limit in processor time"),
            ("1500", "slow it takes ", "past the limit in processor time"),
            ("sleep 1500", "slow it stalls: ", "past the limit asleep, with no processor time: a stall"),
            ("sleep 300", "quick ", "asleep, but under the limit"),
        ]
        for text, verdict, why in cases:
            with self.subTest(input=text, why=why):
                said = judge(text)
                self.assertTrue(said.startswith(verdict), said)

    def test_busy_machine(self):
        # Three spinning processes share the input's one processor: 600 ms of processor time
        # take over 2 s of wall time, past the limit, all but the input's own time spent
        # waiting for the processor. That is a busy machine, not a slow input.
        cpu = sorted(os.sched_getaffinity(0))[0]
        pin = ("taskset", "-c", str(cpu))
        spinners = [subprocess.Popen(list(pin) + ["bash", "-c", "while :; do :; done"]) for _ in range(3)]
        try:
            verdict = judge("600", pin)
        finally:
            for spinner in spinners:
                spinner.kill()
                spinner.wait()
        self.assertTrue(verdict.startswith("quick "), verdict)
        cpu_ms, own_ms, wall_ms = (int(word) for word in verdict.split()[1:4])
        self.assertGreaterEqual(cpu_ms, 550, verdict)
        self.assertGreaterEqual(wall_ms, LIMIT * 1000, verdict)
        self.assertLess(own_ms, LIMIT * 1000, verdict)


if __name__ == "__main__":
    TARGET = sys.argv.pop(1)
    unittest.main()
