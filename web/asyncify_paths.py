#!/usr/bin/env python3
"""The functions of a wasm module that can be on the stack when it hands the browser control.

Usage: asyncify_paths.py MODULE.wasm ASYNC_IMPORTS -o ONLY_LIST [--wasm-dis PATH]

MODULE.wasm is the module as Asyncify would see it (linked with Asyncify instrumenting nothing,
function names kept); ASYNC_IMPORTS names its imports that hand over, one a line. Writes the
functions from which such an import can be reached, one a line, as Asyncify's only-list reads
them.

Asyncify on its own must take every indirect call, and with exceptions thrown through JavaScript
every invoke_* import, for one that may hand over, and instruments nearly the whole module. Here
an indirect call reaches only the functions of the table with its signature, and an invoke_*
import only those with the signature its name spells: a call is taken to hand over only if one
of those can.
"""
import argparse
import re
import subprocess
import sys
from collections import defaultdict

# wasm-dis escapes the bytes of a name that are not identifier characters as \hh.
ESCAPE = re.compile(r'\\([0-9a-fA-F]{2})')
FUNC = re.compile(r'^ \(func \$(\S+)(.*)$')
IMPORT = re.compile(r'^ \(import "[^"]*" "[^"]*" \(func \$(\S+)(.*)\)\)$')
TYPE = re.compile(r'^ \(type \$(\S+) \(func(.*)\)\)$')
CALL = re.compile(r'\((?:return_)?call \$(\S+)')
CALL_INDIRECT = re.compile(r'\((?:return_)?call_indirect (?:\$\S+ )?\(type \$(\S+)\)')
PARAMS = re.compile(r'\(param((?: \$\S+)? [^()]*)\)')
RESULT = re.compile(r'\(result ([^()]*)\)')
LETTERS = {'v': (), 'i': ('i32',), 'j': ('i64',), 'f': ('f32',), 'd': ('f64',)}


def unescape(name):
    return ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), name).encode('latin-1').decode('utf-8')


def signature(text):
    """(params, results) of a func header or type text."""
    params = []
    for group in PARAMS.findall(text):
        words = group.split()
        params += words[1:] if words and words[0].startswith('$') else words
    results = []
    for group in RESULT.findall(text):
        results += group.split()
    return tuple(params), tuple(results)


def invoke_target(name):
    """The signature of what an invoke_* import calls, from the letters of its name."""
    m = re.fullmatch(r'(?:legalimport\$)?invoke_([vijfd])([ijfd]*)', name)
    if not m:
        return None
    return tuple(t for c in m.group(2) for t in LETTERS[c]), LETTERS[m.group(1)]


def analyse(wat, async_imports):
    types = {}
    imports = {}
    calls = defaultdict(set)       # function -> functions and imports it calls
    indirect = defaultdict(set)    # function -> signatures it calls indirectly
    sigs = {}
    table = set()
    current = None
    for line in wat.splitlines():
        if line.startswith(' (type '):
            m = TYPE.match(line)
            if m:
                types[m.group(1)] = signature(m.group(2))
            continue
        if line.startswith(' (import '):
            m = IMPORT.match(line)
            if m:
                imports[m.group(1)] = signature(m.group(2))
            continue
        if line.startswith(' (func '):
            m = FUNC.match(line)
            current = m.group(1)
            sigs[current] = signature(m.group(2))
            continue
        if line.startswith(' (elem '):
            table.update(n[1:] for n in line.split() if n.startswith('$'))
            current = None
            continue
        if line.startswith(' (') :
            current = None
            continue
        if current is None:
            continue
        for callee in CALL.findall(line):
            calls[current].add(callee)
        for t in CALL_INDIRECT.findall(line):
            indirect[current].add(types[t])
    for name in async_imports:
        if name not in imports and not invoke_target(name):
            sys.exit(f'asyncify_paths: {name} is not an import of the module')
    # Invokes are indirect calls through JavaScript.
    for f, callees in calls.items():
        for callee in list(callees):
            target = invoke_target(callee) if callee in imports else None
            if target:
                indirect[f].add(target)
                callees.discard(callee)
    callers = defaultdict(set)
    for f, callees in calls.items():
        for callee in callees:
            callers[callee].add(f)
    indirect_callers = defaultdict(set)
    for f, targets in indirect.items():
        for sig in targets:
            indirect_callers[sig].add(f)

    hands_over = set()
    work = [i for i in async_imports if not invoke_target(i)]
    hands_over.update(work)
    reached_sigs = set()
    while work:
        f = work.pop()
        found = set(callers[f])
        if f in table and f in sigs and sigs[f] not in reached_sigs:
            reached_sigs.add(sigs[f])
            found |= indirect_callers[sigs[f]]
        for g in found:
            if g not in hands_over:
                hands_over.add(g)
                work.append(g)
    return sorted(unescape(f) for f in hands_over if f in sigs)


def as_list_entry(name):
    # Emscripten reads a '.' in these lists as a space (and '#', '?' as '&', ','); a wildcard
    # stands in for those characters.
    return re.sub(r'[.#?]', '*', name)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('module')
    ap.add_argument('async_imports')
    ap.add_argument('-o', dest='out', required=True)
    ap.add_argument('--wasm-dis', default='wasm-dis')
    a = ap.parse_args()
    with open(a.async_imports) as f:
        async_imports = [line.strip() for line in f if line.strip()]
    wat = subprocess.run([a.wasm_dis, a.module], check=True, capture_output=True, text=True).stdout
    names = analyse(wat, async_imports)
    with open(a.out, 'w') as f:
        f.writelines(as_list_entry(n) + '\n' for n in names)


if __name__ == '__main__':
    main()
