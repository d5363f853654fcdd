#!/usr/bin/env python3
"""Python's csv module on the rows of a saved record table, for tablefile_bench.

Reads the file with csv.reader and parses what the import parses (No, RangMin, RangMax as int,
DateTime as a datetime, mainValue as a float), then writes the same rows with csv.writer twice:
once formatting the parsed values again (str() of the integers, strftime of the dates) and once
as the texts read. Prints the seconds of each (the best of three runs) as JSON.

Usage: tablefile_python.py JOB.json, where the job names the file and the locale's forms:
  {"file": ..., "out": ..., "strptime": "%m/%d/%Y %I:%M:%S %p", "strptime_date": "%m/%d/%Y",
   "strftime": ..., "strftime_date": ..., "to_ascii": {"\u0660": "0", ...}, "from_ascii": {...},
   "decimal": ","}
to_ascii maps the locale's own texts (digits, AM/PM texts) to what strptime reads; from_ascii
maps strftime's output back to the locale's texts.
"""
import csv
import json
import sys
import time
from datetime import datetime


def replacer(mapping):
    """A function applying a text mapping: one translate for single characters, then replace."""
    if not mapping:
        return None
    single = {k: v for k, v in mapping.items() if len(k) == 1}
    multi = [(k, v) for k, v in mapping.items() if len(k) > 1]
    table = str.maketrans(single) if single else None

    def apply(text):
        if table:
            text = text.translate(table)
        for k, v in multi:
            text = text.replace(k, v)
        return text

    return apply


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        job = json.load(f)
    to_ascii = replacer(job.get("to_ascii"))
    from_ascii = replacer(job.get("from_ascii"))
    full, date_only = job["strptime"], job["strptime_date"]
    out_full, out_date = job["strftime"], job["strftime_date"]
    decimal = job.get("decimal", ".")

    def parse_date(text):
        if to_ascii:
            text = to_ascii(text)
        try:
            return datetime.strptime(text, full)
        except ValueError:
            return datetime.strptime(text, date_only)

    def parse_float(text):
        if decimal != ".":
            text = text.replace(decimal, ".")
        return float(text)

    def read():
        rows = []
        with open(job["file"], encoding="utf-8-sig", newline="") as f:
            reader = csv.reader(f, delimiter="\t")
            header = next(reader)
            for r in reader:
                rows.append((int(r[0]), parse_date(r[1]), int(r[2]), int(r[3]), parse_float(r[4]), r))
        return header, rows

    def date_text(d):
        text = d.strftime(out_date if d.hour == 0 and d.minute == 0 and d.second == 0 else out_full)
        return from_ascii(text) if from_ascii else text

    def write(header, rows):
        # Formatting the values again.
        with open(job["out"], "w", encoding="utf-8", newline="") as f:
            writer = csv.writer(f, delimiter="\t", lineterminator="\r\n")
            writer.writerow(header)
            writer.writerows((str(n), date_text(d), str(lo), str(hi)) + tuple(r[4:]) for n, d, lo, hi, _, r in rows)

    def write_texts(header, rows):
        # The texts as read.
        with open(job["out"] + ".texts", "w", encoding="utf-8", newline="") as f:
            writer = csv.writer(f, delimiter="\t", lineterminator="\r\n")
            writer.writerow(header)
            writer.writerows(r for *_, r in rows)

    def best(run):
        times = []
        for _ in range(3):
            start = time.perf_counter()
            result = run()
            times.append(time.perf_counter() - start)
        return min(times), result

    read_s, (header, rows) = best(read)
    write_s, _ = best(lambda: write(header, rows))
    write_texts_s, _ = best(lambda: write_texts(header, rows))

    print(json.dumps({"rows": len(rows), "read_s": read_s, "write_s": write_s, "write_texts_s": write_texts_s}))


if __name__ == "__main__":
    main()
