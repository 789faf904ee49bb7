#!/usr/bin/env python3
"""The answer's JSON of pelminar-calc against docs/answer.schema.json, on a
table of jobs and flags: every form (refused, faults, calculated, with best
layouts, quotes, cuts) and the batch's JSON lines. Usage:
answer_test.py PELMINAR_CALC REPO_ROOT"""
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

CALC, ROOT = sys.argv[1], sys.argv[2]
with open(os.path.join(ROOT, "docs", "answer.schema.json"), encoding="utf-8") as f:
    SCHEMA = json.load(f)
jsonschema.Draft202012Validator.check_schema(SCHEMA)
VALIDATOR = jsonschema.Draft202012Validator(SCHEMA)


def card_pdf(path, pages, width_mm=91, height_mm=55):
    """A plain PDF of pages blank pages of the card's finished size."""
    w, h = width_mm * 72 / 25.4, height_mm * 72 / 25.4
    objs = ["<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join("%d 0 R" % (3 + i) for i in range(pages)), pages)]
    for _ in range(pages):
        objs.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.3f %.3f] /Contents %d 0 R >>"
                    % (w, h, 3 + pages))
    objs.append("<< /Length 0 >>\nstream\n\nendstream")
    out = b"%PDF-1.4\n"
    offsets = []
    for n, body in enumerate(objs, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (n, body.encode())
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
    with open(path, "wb") as f:
        f.write(out)


def run(args, stdin=None):
    return subprocess.run([CALC] + args, capture_output=True, input=stdin,
                          env=dict(os.environ, LC_ALL="C.UTF-8"))


def main():
    failures = []
    tmp = tempfile.mkdtemp()
    card1, card2 = os.path.join(tmp, "card1.pdf"), os.path.join(tmp, "card2.pdf")
    card_pdf(card1, 1)
    card_pdf(card2, 2)
    out = os.path.join(tmp, "sheet.pdf")
    # (name, arguments, the top-level fields the answer must hold)
    cases = [
        ("plain", ["91", "55", "1000"], {"table", "result", "layout"}),
        ("refused", ["-5", "55", "1000"], {"error"}),
        ("faults", ["0", "0", "0"], {"faults"}),
        ("none ticked", ["--series", "", "91", "55", "1000"], {"faults"}),
        ("no block", ["5000", "5000", "10"], {"table", "result", "message"}),
        ("best and quotes", ["--best", "--quote", "91", "55", "3000"], {"table", "result", "cheapest", "layout"}),
        ("two-sided turn", ["--best", "--colours", "4/4", "--two-sided", "turn", "30", "20", "50000"],
         {"table", "result", "cheapest", "layout"}),
        ("one cut, grain, block", ["--trim", "one", "--grain", "height", "--block", "3", "100", "148", "5000"],
         {"table", "result", "layout"}),
        ("imposed one-sided", ["--impose", card1, "--out", out, "91", "55", "3000"], {"table", "cuts"}),
        ("imposed 打ち返し", ["--impose", card2, "--out", out, "--colours", "4/4", "--two-sided", "turn", "--best",
                           "91", "55", "3000"], {"table", "cuts"}),
    ]
    answers = {}
    for name, args, fields in cases:
        done = run(["--json"] + args)
        try:
            answer = json.loads(done.stdout.decode("utf-8"))
        except ValueError as e:
            failures.append("%s: not JSON (%s): %r" % (name, e, done.stdout[:200]))
            continue
        answers[name] = answer
        errors = sorted(VALIDATOR.iter_errors(answer), key=lambda e: list(e.path))
        if errors:
            failures.append("%s: %s at %s" % (name, errors[0].message[:200], list(errors[0].path)))
        if not fields <= set(answer):
            failures.append("%s: fields %s, expected at least %s" % (name, sorted(answer), sorted(fields)))
    # The imposed 打ち返し sheet is cut as fronts and backs together: more cuts
    # than the one-sided sheet of the same block's grid.
    one, turned = answers.get("imposed one-sided"), answers.get("imposed 打ち返し")
    if one and turned and one["result"]["block"] == turned["result"]["block"]:
        if [c["at"] for c in one["cuts"]["grid"]] == [c["at"] for c in turned["cuts"]["grid"]]:
            failures.append("imposed 打ち返し: the cuts are the plain grid's, not the turn layout's")
        if "best" not in turned["cuts"]:
            failures.append("imposed 打ち返し --best: no best layout's cuts")
    # Every JSON line of a batch is an answer of the same form.
    csv = b"width,height,quantity,trim\n91,55,1000,one\n-5,1,1,\n0,0,0,\n5000,5000,10,\n"
    done = run(["--batch", "-", "--json", "--quote"], stdin=csv)
    lines = done.stdout.decode("utf-8").splitlines()
    if len(lines) != 4:
        failures.append("batch: %d JSON lines for 4 rows" % len(lines))
    for n, line in enumerate(lines, 1):
        answer = json.loads(line)
        # A batch line adds the row's own columns around the answer.
        answer = {k: v for k, v in answer.items() if k in SCHEMA["properties"]}
        errors = list(VALIDATOR.iter_errors(answer))
        if errors:
            failures.append("batch row %d: %s" % (n, errors[0].message[:200]))
    for f in failures:
        print("FAIL:", f)
    print("answer JSON: %d case(s), %d failure(s)" % (len(cases) + len(lines), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
