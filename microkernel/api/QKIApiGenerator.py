#!/usr/bin/env python3
"""Turns the extension API's table (QKIApi.table) into the exported C header, the export list,
the linker version script and the module table of `_QAPI`.

Table lines (blank lines and lines starting with "#" are skipped):
  title <text>                          a comment line of the header
  constant <NAME> <value>               a #define of the header
  opaque <struct|class> <Name>          a type the API passes by pointer only
  record <Name> [cxx]                   a record; its fields follow, one a line, up to "end"
      <type> <name>[<size>] [// doc]
  end
  typedef <C declaration>               a callback type
  function <type> <Name>(<arguments>) [cxx] [// doc]
"cxx" marks what only C++ callers see (Qt or C++ types); these stay out of `_QAPI`.
"""

import re
import sys


def fail(path, number, text):
    sys.exit(f"{path}:{number}: {text}")


def split_declaration(text):
    """'unsigned short* name[12]' -> ('unsigned short*', 'name', '[12]')."""
    m = re.match(r"^(.*?)([A-Za-z_]\w*)\s*(\[[^\]]*\])?$", text.strip())
    if not m or not m.group(1).strip():
        return None
    return m.group(1).strip(), m.group(2), m.group(3) or ""


def split_arguments(text):
    arguments, depth, current = [], 0, ""
    for c in text:
        if c in "<(":
            depth += 1
        elif c in ">)":
            depth -= 1
        if c == "," and depth == 0:
            arguments.append(current.strip())
            current = ""
        else:
            current += c
    if current.strip():
        arguments.append(current.strip())
    return [] if arguments == ["void"] else arguments


def parse(path):
    items = []
    record = None
    with open(path, encoding="utf-8") as table:
        for number, raw in enumerate(table, 1):
            doc = ""
            line = raw.rstrip("\n")
            if "//" in line:
                line, doc = line.split("//", 1)
                doc = doc.strip()
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            words = line.split()
            if record is not None:
                if line == "end":
                    items.append(record)
                    record = None
                    continue
                field = split_declaration(line)
                if not field:
                    fail(path, number, "bad field")
                record["fields"].append({"type": field[0], "name": field[1], "array": field[2], "doc": doc})
                continue
            if words[0] == "title":
                items.append({"kind": "title", "text": line[len("title"):].strip()})
            elif words[0] == "constant" and len(words) == 3:
                items.append({"kind": "constant", "name": words[1], "value": words[2], "doc": doc})
            elif words[0] == "typedef":
                items.append({"kind": "typedef", "text": line, "doc": doc})
            elif words[0] == "opaque" and len(words) == 3:
                items.append({"kind": "opaque", "tag": words[1], "name": words[2]})
            elif words[0] == "record":
                record = {"kind": "record", "name": words[1], "cxx": "cxx" in words[2:], "fields": [], "doc": doc}
            elif words[0] == "function":
                m = re.match(r"^function\s+(.*?)\s*\((.*)\)\s*(cxx)?$", line)
                if not m:
                    fail(path, number, "bad function")
                head = split_declaration(m.group(1))
                if not head:
                    fail(path, number, "bad function name")
                items.append({"kind": "function", "result": head[0], "name": head[1],
                              "arguments": split_arguments(m.group(2)), "cxx": bool(m.group(3)), "doc": doc})
            else:
                fail(path, number, "unknown line")
    if record is not None:
        fail(path, number, "record without end")
    names = [i["name"] for i in items if i["kind"] == "function"]
    if len(names) != len(set(names)):
        sys.exit(f"{path}: a function is listed twice")
    return items


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as old:
            if old.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def header(items):
    out = ["/* The exported C API of the micro kernel (yxkernel6). Generated from its table: edit the",
           "   table, not this file. Plain C: a C source can include it alone. */",
           "#ifndef VEMORA_QKIAPI_H", "#define VEMORA_QKIAPI_H", "",
           "#include <stddef.h>", "#ifndef __cplusplus", "#include <stdbool.h>", "#endif", "",
           "#if defined(__GNUC__)", "#define QKI_API __attribute__((visibility(\"default\")))",
           "#else", "#define QKI_API", "#endif", "",
           "#ifdef __cplusplus", "#include <QList>", "#include <QMap>", "#include <QPair>", "#include <QString>", "#include <QVector>", "#include <vector>",
           "#endif", ""]
    for item in items:
        kind = item["kind"]
        if kind == "title":
            out += [f"/* {item['text']} */"]
        elif kind == "constant":
            out += [f"#define {item['name']} {item['value']}" + (f" /* {item['doc']} */" if item["doc"] else "")]
        elif kind == "typedef":
            out += [f"{item['text']};" + (f" /* {item['doc']} */" if item["doc"] else "")]
        elif kind == "opaque":
            out += ["#ifdef __cplusplus", f"{item['tag']} {item['name']};", "#else",
                    f"typedef struct {item['name']} {item['name']};", "#endif"]
        elif kind == "record":
            body = []
            if item["doc"]:
                body.append(f"/* {item['doc']} */")
            body.append(f"typedef struct {item['name']}")
            body.append("{")
            for f in item["fields"]:
                comment = f" /* {f['doc']} */" if f["doc"] else ""
                body.append(f"    {f['type']} {f['name']}{f['array']};{comment}")
            body.append(f"}} {item['name']};")
            out += (["#ifdef __cplusplus"] + body + ["#endif"]) if item["cxx"] else body
            out.append("")
    out += ["", "#ifdef __cplusplus", "extern \"C\" {", "#endif", ""]
    for item in items:
        if item["kind"] == "title":
            out += ["", f"/* {item['text']} */"]
        if item["kind"] != "function":
            continue
        line = f"QKI_API {item['result']} {item['name']}({', '.join(item['arguments']) or 'void'});"
        if item["doc"]:
            out.append(f"/* {item['doc']} */")
        out += ["#ifdef __cplusplus", line, "#endif"] if item["cxx"] else [line]
    out += ["", "#ifdef __cplusplus", "}", "#endif", "", "#endif", ""]
    return "\n".join(out)


def functions(items):
    return [i for i in items if i["kind"] == "function"]


def exports(items):
    return "".join(f"{f['name']}\n" for f in functions(items))


def version_script(items):
    names = "".join(f"    {f['name']};\n" for f in functions(items))
    # No "local" part: the kernel's C++ classes keep their default export.
    return "VEMORA_QKI_6 {\n  global:\n" + names + "};\n"


def cstring(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def module_table(items):
    out = ["// The functions and records that `_QAPI` exposes. Generated from the API table.",
           '#include "microkernel/api/QAPIModuleTable.h"', "",
           '#include "microkernel/api/QKIApi.h"', "", "#include <cstddef>", "", "namespace {", ""]
    records = [i for i in items if i["kind"] == "record" and not i["cxx"]]
    for r in records:
        out.append(f"const QAPIField fields{r['name']}[] = {{")
        for f in r["fields"]:
            count = f["array"][1:-1] if f["array"] else "1"
            out.append(f"    {{ {cstring(f['name'])}, {cstring(f['type'])}, offsetof({r['name']}, {f['name']}), "
                       f"{count} }},")
        out.append("};")
    out += ["", "const QAPIRecord records[] = {"]
    for r in records:
        out.append(f"    {{ {cstring(r['name'])}, sizeof({r['name']}), fields{r['name']}, "
                   f"static_cast<int>(sizeof fields{r['name']} / sizeof(QAPIField)) }},")
    out += ["};", "", "const QAPIFunction functions[] = {"]
    for f in functions(items):
        if f["cxx"]:
            continue
        arguments = ",".join(split_declaration(a)[0] if split_declaration(a) else a for a in f["arguments"])
        out.append(f"    {{ {cstring(f['name'])}, reinterpret_cast<QAPIFunction::Address>(&{f['name']}), "
                   f"{cstring(f['result'])}, {cstring(arguments)} }},")
    out += ["};", "", "} // namespace", "",
            "const QAPIFunction* QAPIFunctions(int* count)", "{",
            "    *count = static_cast<int>(sizeof functions / sizeof functions[0]);", "    return functions;", "}", "",
            "const QAPIRecord* QAPIRecords(int* count)", "{",
            "    *count = static_cast<int>(sizeof records / sizeof records[0]);", "    return records;", "}", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: QKIApiGenerator.py <table> <header> <exports> <version script> <module table>")
    items = parse(sys.argv[1])
    write_if_changed(sys.argv[2], header(items))
    write_if_changed(sys.argv[3], exports(items))
    write_if_changed(sys.argv[4], version_script(items))
    write_if_changed(sys.argv[5], module_table(items))


if __name__ == "__main__":
    main()
