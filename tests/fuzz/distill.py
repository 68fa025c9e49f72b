#!/usr/bin/env python3
"""Pick a small corpus out of a long fuzz run (run by hand, README.md).

    tests/fuzz/distill.py build-fuzz/tests/fuzz/fuzz_bus tests/fuzz/corpus/bus RUN-FOLDER [MAX]

Every saved input stays.  The run's folder is first merged on edges only
(-merge=1 -use_counters=0), then each candidate is run alone to learn the
edges it reaches, and the candidate reaching the most edges not yet reached
is copied into the corpus as grown_<first 12 of its name>, until every edge
is reached or MAX (35) files were added.
"""
import os, shutil, subprocess, sys, tempfile


def edges(fuzzer, path, tmp):
    """The edges one input reaches, from a merge of it alone."""
    d = tempfile.mkdtemp(dir=tmp)
    os.makedirs(os.path.join(d, "in")); os.makedirs(os.path.join(d, "out"))
    shutil.copy(path, os.path.join(d, "in"))
    ctl = os.path.join(d, "ctl")
    subprocess.run([fuzzer, "-merge=1", "-use_counters=0", "-merge_control_file=" + ctl,
                    os.path.join(d, "out"), os.path.join(d, "in")],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    found = set()
    with open(ctl) as f:
        for line in f:
            if line.startswith("COV "):
                found.update(line.split()[2:])
    return found


def main():
    fuzzer, corpus, run = sys.argv[1:4]
    most = int(sys.argv[4]) if len(sys.argv) > 4 else 35
    tmp = tempfile.mkdtemp()
    try:
        merged = os.path.join(tmp, "merged")
        shutil.copytree(corpus, merged)
        subprocess.run([fuzzer, "-merge=1", "-use_counters=0", merged, run],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        saved = set(os.listdir(corpus))
        reach = {n: edges(fuzzer, os.path.join(merged, n), tmp) for n in os.listdir(merged)}
        have = set().union(*(reach[n] for n in saved if n in reach))
        every = set().union(*reach.values())
        print(f"saved inputs reach {len(have)} of {len(every)} edges")
        left = [n for n in reach if n not in saved]
        added = 0
        while left and added < most:
            best = max(left, key=lambda n: (len(reach[n] - have), -os.path.getsize(os.path.join(merged, n))))
            if not reach[best] - have:
                break
            have |= reach[best]
            left.remove(best)
            shutil.copy(os.path.join(merged, best), os.path.join(corpus, "grown_" + best[:12]))
            added += 1
        print(f"added {added} files, the corpus reaches {len(have)} of {len(every)} edges")
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
