#!/usr/bin/env python3
"""The RULES section of man/ordalint-each.1, made from ordalint-each --list-rules
(the rules' table): the lines between its two marker comments.
Usage: man-rules.py ORDALINT_EACH MANUAL_PAGE          rewrites the page
       man-rules.py --check ORDALINT_EACH MANUAL_PAGE  exits with 1 when it differs"""
import re, subprocess, sys

BEGIN = '.\\" The rules, as ordalint-each --list-rules lists them (tests/tools/man-rules.py):\n'
END = '.\\" End of the rules.\n'


def roff(text):
    return text.replace('\\', '\\e').replace('-', '\\-').replace("'", "\\(aq")


def section(each):
    listed = subprocess.run([each, '--list-rules'], capture_output=True, check=True, text=True).stdout
    out = [BEGIN]
    for line in listed.splitlines():
        m = re.fullmatch(r'([a-z0-9-]+) +(error|warning|note) +fix: (never|sometimes|always) +(.+)', line)
        if not m:
            sys.exit('an unexpected line of --list-rules: ' + line)
        rule, severity, fix, name = m.groups()
        fixed = {'never': 'never mended by \\-\\-fix', 'sometimes': 'sometimes mended by \\-\\-fix',
                 'always': 'mended by \\-\\-fix'}[fix]
        out += ['.TP\n', '.B %s\n' % roff(rule), '%s (%s; %s).\n' % (roff(name), severity, fixed)]
    out.append(END)
    return ''.join(out)


def main():
    args = sys.argv[1:]
    check = args[:1] == ['--check']
    if check:
        args = args[1:]
    each, page = args
    text = open(page, encoding='utf-8').read()
    begin, end = text.find(BEGIN), text.find(END)
    if begin < 0 or end < begin:
        sys.exit(page + ' has no marked list of the rules')
    made = text[:begin] + section(each) + text[end + len(END):]
    if check:
        if made != text:
            print(page + ': the list of the rules is not that of ordalint-each --list-rules: run tests/tools/man-rules.py')
            sys.exit(1)
        return
    with open(page, 'w', encoding='utf-8') as f:
        f.write(made)


main()
