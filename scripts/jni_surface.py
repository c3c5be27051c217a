#!/usr/bin/env python3
"""The library's face to the Java half, read off the code of engine/ and Classes/ (what libquorvex.so is built from):

  - the natives it exports: JNI_OnLoad and every JNIEXPORT Java_* entry, with the Java class, method and JNI
    signature each stands for (from the mangled name and the C parameter types);
  - the Java methods it calls through JniHelper: class, method and JNI signature, static or on an object.
    The three may be written out, named constants, or the parameters of a helper in the same file, followed
    to every call of the helper; anything else is an error, so a new kind of call site cannot slip past.

  jni_surface.py natives | calls            print them, one a line (--rows: as the page's table rows)
  jni_surface.py exports [LIB...] [--nm NM] the dynamic symbols each library defines are exactly the natives
                                            (no LIB: build/release's libquorvex.so and ship/libquorvex.so)
  jni_surface.py page docs/android.md       the page's two tables list exactly the natives and the calls

Exit code 0 when all is well, 1 on a difference (each printed), 2 on a call site it cannot follow or a library
missing.
"""

import argparse
import bisect
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_FOLDERS = ("engine", "Classes")
# The bridge itself: its calls are the generic ones every call site goes through.
BRIDGE_FOLDER = os.path.join("engine", "platform", "jni")

STRING = r'"(?:[^"\\\n]|\\.)*"'


class Unresolved(Exception):
    pass


TOKENS = re.compile(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|//[^\n]*|/\*.*?\*/', re.S)


def strip_comments(text):
    """The text with comments blanked (newlines kept, so offsets and line numbers hold); strings untouched."""
    def blank(m):
        token = m.group(0)
        return token if token[0] in "\"'" else re.sub(r"[^\n]", " ", token)
    return TOKENS.sub(blank, text)


def read_sources():
    sources = {}
    for folder in SOURCE_FOLDERS:
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in names:
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(base, name)
                    with open(path, encoding="utf-8") as f:
                        sources[os.path.relpath(path, ROOT)] = strip_comments(f.read())
    return sources


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def literal_value(expr):
    """The value of one or more adjacent string literals, or None."""
    expr = expr.strip()
    if not re.fullmatch(r"(?:%s\s*)+" % STRING, expr):
        return None
    return "".join(bytes(s[1:-1], "utf-8").decode("unicode_escape") for s in re.findall(STRING, expr))


def split_arguments(text, open_pos):
    """The top-level arguments of the call whose '(' is at open_pos, and the position after its ')'."""
    depth, start, args, i = 0, open_pos + 1, [], open_pos
    while i < len(text):
        c = text[i]
        if c == '"':
            i += 1
            while text[i] != '"':
                i += 2 if text[i] == "\\" else 1
        elif c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                last = text[start:i].strip()
                if last or args:
                    args.append(last)
                return args, i + 1
        elif c == "," and depth == 1:
            args.append(text[start:i].strip())
            start = i + 1
        i += 1
    raise Unresolved("unbalanced call at offset %d" % open_pos)


# A function definition's first line: its name, its parameters and the opening brace.
FUNCTION_HEADER = re.compile(r"^[\w:<>,*& ]*?\b([A-Za-z_]\w*)\s*\(([^()]*)\)\s*(?:const\s*)?(?:override\s*)?\{", re.M)


class Code:
    def __init__(self, sources):
        self.sources = sources
        self.constants = {}  # file -> {name: value}
        self.headers = {}  # file -> the function definitions' headers, in order
        # Text constants only: a declaration of a char type.
        const = re.compile(r"\bchar\b[^;=\"{}()]*?\b(\w+)\s*(?:\[\s*\])?\s*=\s*((?:%s\s*)+)[;,]" % STRING)
        for path, text in sources.items():
            self.constants[path] = {m.group(1): literal_value(m.group(2)) for m in const.finditer(text)}

    def constant(self, path, expr):
        name = expr.split("::")[-1]
        scope = expr.split("::")[-2] if "::" in expr else None
        stem = os.path.splitext(path)[0]
        places = [path, stem + ".h"]
        if scope:
            places = [p for p in self.sources if os.path.splitext(os.path.basename(p))[0] == scope] + places
        for place in places:
            if name in self.constants.get(place, {}):
                return self.constants[place][name]
        values = {c[name] for c in self.constants.values() if name in c}
        if len(values) == 1:
            return values.pop()
        raise Unresolved("%s: the constant %s is %s" % (path, expr, "not found" if not values else "ambiguous"))

    def enclosing_function(self, path, pos):
        """(name, parameter names, offset of the name) of the function definition around pos."""
        if path not in self.headers:
            self.headers[path] = list(FUNCTION_HEADER.finditer(self.sources[path]))
        headers = self.headers[path]
        index = bisect.bisect_right([m.start() for m in headers], pos) - 1
        if index < 0:
            return None
        best = headers[index]
        params = []
        for param in best.group(2).split(","):
            words = re.findall(r"\w+", param.split("=")[0])
            if words:
                params.append(words[-1])
        return best.group(1), params, best.start(1)

    def call_sites(self, name, path, definition):
        """(file, offset, arguments) of each call of the function name, in its file first, else anywhere."""
        pattern = re.compile(r"(?<![\w.>:])%s\s*\(" % re.escape(name))
        for files in ([path], [p for p in self.sources if p != path]):
            sites = []
            for place in files:
                text = self.sources[place]
                for m in pattern.finditer(text):
                    if place == path and m.start() == definition:
                        continue
                    args, _ = split_arguments(text, m.end() - 1)
                    sites.append((place, m.start(), args))
            if sites:
                return sites
        return []

    def resolve(self, path, pos, exprs, depth=0):
        """Every tuple of texts the expressions stand for at the call site."""
        if depth > 4:
            raise Unresolved("%s:%d: too deep a chain of helpers" % (path, line_of(self.sources[path], pos)))
        function = self.enclosing_function(path, pos)
        params = function[1] if function else []
        values, from_params = [], False
        for expr in exprs:
            value = literal_value(expr)
            if value is not None:
                values.append('"%s"' % value)
            elif expr in params:
                values.append(expr)
                from_params = True
            elif re.fullmatch(r"[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*", expr):
                values.append('"%s"' % self.constant(path, expr))
            else:
                raise Unresolved("%s:%d: cannot follow the argument %r" %
                                 (path, line_of(self.sources[path], pos), expr))
        if not from_params:
            return [tuple(literal_value(v) for v in values)]
        name, _, start = function
        sites = self.call_sites(name, path, start)
        if not sites:
            raise Unresolved("%s:%d: %s is called nowhere" % (path, line_of(self.sources[path], pos), name))
        out = []
        for site_path, site_pos, args in sites:
            if len(args) < len(params):
                raise Unresolved("%s:%d: %s called with %d arguments" %
                                 (site_path, line_of(self.sources[site_path], site_pos), name, len(args)))
            bound = [args[params.index(v)] if v in params else v for v in values]
            out.extend(self.resolve(site_path, site_pos, bound, depth + 1))
        return out


STATIC_CALL = re.compile(r"\bJniHelper::(callStatic(?:Void|Boolean|Int|Long|Float|Double|String|Object)?Method)\s*\(")
OBJECT_CALL = re.compile(r"\bJniHelper::(call(?:Void|Boolean|Int|String)?Method)\s*\(")
RETURN_CLASS = re.compile(r"\)L([\w/$]+);$")


def java_calls(code):
    """{(class, method, signature, kind)} of every call the library makes into Java."""
    calls = set()
    for path, text in sorted(code.sources.items()):
        if path.startswith(BRIDGE_FOLDER):
            continue
        object_classes = []
        for m in STATIC_CALL.finditer(text):
            args, _ = split_arguments(text, m.end() - 1)
            for cls, method, sig in code.resolve(path, m.start(), args[:3]):
                calls.add((cls.replace(".", "/"), method, sig, "static"))
                if m.group(1) == "callStaticObjectMethod":
                    found = RETURN_CLASS.search(sig)
                    if found:
                        object_classes.append(found.group(1))
        for m in OBJECT_CALL.finditer(text):
            args, _ = split_arguments(text, m.end() - 1)
            if len(set(object_classes)) != 1:
                raise Unresolved("%s:%d: the object's class is not the one object this file gets from Java" %
                                 (path, line_of(text, m.start())))
            for method, sig in code.resolve(path, m.start(), args[1:3]):
                calls.add((object_classes[0], method, sig, "object"))
    return calls


JNI_TYPES = {"void": "V", "jboolean": "Z", "jbyte": "B", "jchar": "C", "jshort": "S", "jint": "I", "jlong": "J",
             "jfloat": "F", "jdouble": "D", "jstring": "Ljava/lang/String;", "jobject": "Ljava/lang/Object;",
             "jbooleanArray": "[Z",
             "jbyteArray": "[B", "jintArray": "[I", "jlongArray": "[J", "jfloatArray": "[F", "jdoubleArray": "[D"}
NATIVE = re.compile(r"\bJNIEXPORT\s+(\w+)\s+JNICALL\s+(JNI_OnLoad|Java_\w+)\s*\(([^)]*)\)\s*\{")


def unmangle(symbol):
    parts = re.split(r"_(?!\d)", symbol[len("Java_"):])
    parts = [p.replace("_1", "_") for p in parts]
    return "/".join(parts[:-1]), parts[-1]


def natives(code):
    """{symbol: (class, method, signature, kind)}; JNI_OnLoad stands for itself."""
    found = {}
    for path, text in sorted(code.sources.items()):
        for m in NATIVE.finditer(text):
            symbol = m.group(2)
            if symbol == "JNI_OnLoad":
                found[symbol] = ("", "JNI_OnLoad", "", "load hook")
                continue
            params = [p.split()[0] for p in m.group(3).split(",") if p.strip()]
            kind = {"jclass": "static", "jobject": "object"}.get(params[1] if len(params) > 1 else "", None)
            try:
                sig = "(" + "".join(JNI_TYPES[p] for p in params[2:]) + ")" + JNI_TYPES[m.group(1)]
            except KeyError as missing:
                raise Unresolved("%s:%d: %s takes or answers %s, whose Java type is not known here" %
                                 (path, line_of(text, m.start()), symbol, missing))
            if params[0] != "JNIEnv*" or kind is None:
                raise Unresolved("%s:%d: %s does not start with JNIEnv* and jclass or jobject" %
                                 (path, line_of(text, m.start()), symbol))
            if symbol in found:
                raise Unresolved("%s: %s is defined twice" % (path, symbol))
            cls, method = unmangle(symbol)
            found[symbol] = (cls, method, sig, kind)
    return found


def compare(what, expected, actual, missing="missing", extra="not in the code"):
    """Prints each item of one set only; true when the two are the same."""
    def text(item):
        return " ".join(x for x in item if x) if isinstance(item, tuple) else item
    for item in sorted(expected - actual):
        print("%s: %s %s" % (what, missing, text(item)))
    for item in sorted(actual - expected):
        print("%s: %s %s" % (what, extra, text(item)))
    return expected == actual


def page_rows(path, heading):
    """The first three code spans of each row of the table under the heading, as (class, method, signature)."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start = text.find("\n## " + heading)
    if start < 0:
        raise Unresolved("%s: no section '## %s'" % (path, heading))
    end = text.find("\n## ", start + 1)
    rows = set()
    for line in text[start:end if end > 0 else len(text)].splitlines():
        if not line.startswith("| `"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        spans = [re.fullmatch(r"`([^`]*)`", c) for c in cells[:3]]
        if not all(spans):
            raise Unresolved("%s: a row whose first three cells are not code: %s" % (path, line))
        rows.add(tuple(s.group(1) for s in spans))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", choices=["natives", "calls", "exports", "page"])
    parser.add_argument("files", nargs="*")
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--rows", action="store_true")
    options = parser.parse_intermixed_args()
    try:
        code = Code(read_sources())
        if options.what in ("natives", "calls"):
            found = java_calls(code) if options.what == "calls" else {n for n in natives(code).values() if n[0]}
            for cls, method, sig, kind in sorted(found):
                print(("| `%s` | `%s` | `%s` | %s |" if options.rows else "%s %s %s %s") % (cls, method, sig, kind))
            return 0
        if options.what == "exports":
            expected = set(natives(code))
            libraries = options.files or [os.path.join(ROOT, "build", "release", "libquorvex.so"),
                                          os.path.join(ROOT, "build", "release", "ship", "libquorvex.so")]
            missing = [library for library in libraries if not os.path.isfile(library)]
            if missing:
                print("jni_surface.py: no library %s (build the target quorvex)" % ", ".join(missing), file=sys.stderr)
                return 2
            ok = True
            for library in libraries:
                listing = subprocess.run([options.nm, "-D", "--defined-only", library], check=True,
                                         capture_output=True, text=True).stdout
                symbols = {line.split()[-1].split("@")[0] for line in listing.splitlines() if line.strip()}
                ok = compare(library, expected, symbols, "not exported:", "exported, but no native of the code:") and ok
                print("%s: %d dynamic symbols, %d natives in the code" % (library, len(symbols), len(expected)))
            return 0 if ok else 1
        page = options.files[0] if options.files else os.path.join(ROOT, "docs", "android.md")
        listed_natives = page_rows(page, "The natives the library exports")
        listed_calls = page_rows(page, "The Java methods the library calls")
        ok = compare("natives", {n[:3] for n in natives(code).values() if n[0]}, listed_natives, "not listed:",
                     "listed, but not in the code:")
        ok = compare("calls", {c[:3] for c in java_calls(code)}, listed_calls, "not listed:",
                     "listed, but not in the code:") and ok
        print("%s: %d natives, %d calls %s" % (page, len(listed_natives), len(listed_calls),
                                                 "as in the code" if ok else "DIFFER from the code"))
        return 0 if ok else 1
    except Unresolved as error:
        print("jni_surface.py: %s" % error, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
