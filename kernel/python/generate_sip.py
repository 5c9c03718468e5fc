#!/usr/bin/env python3
"""Writes the .sip files of the classes listed in VRXKernelClasses.txt.

usage: generate_sip.py <table> <output folder>

The output folder receives one <Class>.sip per generated class and VRXKernelClasses.sip, which
includes them, includes every listed header and defines vrxObjectType: the most derived listed
class of a model object, for the sub-class conversion of GKObject. A file whose text is unchanged
is not rewritten, so that the binding is rebuilt only when the table changes.
"""

import pathlib
import re
import sys

# Values passed by value to a setter; anything else that is no pointer goes by const reference.
SCALARS = {
    "bool", "int", "unsigned int", "uint", "float", "double", "qint8", "qint32", "qint64",
    "quint8", "quint16", "quint32", "quint64", "long", "unsigned long",
}

KINDS = ("object", "value", "sip")


class TableError(Exception):
    pass


class Block:
    def __init__(self, name, base, kind, header, line):
        self.name = name
        self.base = base
        self.kind = kind
        self.header = header
        self.line = line
        self.members = []  # (line number, text)
        self.enums = []


def parse(path):
    blocks = []
    block = None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        text = raw.split("#", 1)[0].rstrip()
        if not text.strip():
            continue
        if not raw[0].isspace():
            match = re.fullmatch(r"class\s+(\w+)\s*(?::\s*(\w+)\s*)?\s(\w+)\s+(\S+)", text.strip())
            if not match:
                raise TableError(f"{path}:{number}: expected 'class <Name> [: <Base>] <kind> <header>'")
            name, base, kind, header = match.groups()
            if kind not in KINDS:
                raise TableError(f"{path}:{number}: the kind of {name} is one of {', '.join(KINDS)}")
            if any(b.name == name for b in blocks):
                raise TableError(f"{path}:{number}: {name} is listed twice")
            block = Block(name, base, kind, header, number)
            blocks.append(block)
            continue
        if block is None:
            raise TableError(f"{path}:{number}: a member before the first class")
        member = text.strip()
        enum = re.match(r"enum\s+(\w+)", member)
        if enum:
            block.enums.append(enum.group(1))
        block.members.append((number, member))
    return blocks


def qualify(block, text):
    """The class's own enum names written with the class, as SIP needs them outside the class."""
    for enum in block.enums:
        text = re.sub(rf"(?<![\w:]){enum}(?!\w)", f"{block.name}::{enum}", text)
    return text


def by_value(block, type_name):
    bare = type_name.replace("const ", "").strip()
    # A name inside a class is one of the kernel's enums.
    return bare.endswith("*") or bare in SCALARS or "::" in bare or bare in block.enums


def parameter(block, type_name):
    return f"{type_name} value" if by_value(block, type_name) else f"const {type_name}& value"


def split_arguments(text):
    return [a.strip() for a in text.split(",") if a.strip()]


def call_arguments(block, arguments):
    """The arguments of the C++ call in a %MethodCode: a0, a1, ... dereferenced where SIP passes a
    pointer to a value."""
    names = []
    for i, argument in enumerate(arguments):
        declaration = argument.split("=", 1)[0].strip()
        type_name = re.sub(r"\s*\b\w+$", "", declaration) if " " in declaration else declaration
        names.append(f"a{i}" if by_value(block, type_name.rstrip("&").strip()) else f"*a{i}")
    return ", ".join(names)


def list_member(block, number, text, element, helper):
    match = re.fullmatch(r"(\w+)\((.*)\)(\s*const)?", text)
    if not match:
        raise TableError(f"{block.name} (line {number}): cannot read '{text}'")
    name, arguments, const = match.groups()
    hint = f"List[{element}]" if element else "list"
    call = f"sipCpp->{name}({call_arguments(block, split_arguments(arguments))})"
    second = f", sipType_{element}" if element else ""
    return [
        f"SIP_PYLIST {name}({qualify(block, arguments)}){const or ''} /TypeHint=\"{hint}\"/;",
        "%MethodCode",
        f"        sipRes = {helper}({call}{second});",
        "        if (!sipRes)",
        "            sipIsErr = 1;",
        "%End",
    ]


def member_lines(block, number, text):
    words = text.split()
    if words[0] == "columns":
        return [f"static GKColumn* {column} /NoSetter/;" for column in words[1:]]
    if words[0] in ("get", "getset", "is", "isset"):
        if len(words) < 3:
            raise TableError(f"{block.name} (line {number}): '{words[0]} <Type> <Name>'")
        type_name = qualify(block, " ".join(words[1:-1]))
        name = words[-1]
        prefix = "is" if words[0].startswith("is") else "get"
        lines = [f"{type_name} {prefix}{name}() const;"]
        if words[0].endswith("set"):
            lines.append(f"void set{name}({parameter(block, type_name)});")
        return lines
    element = re.fullmatch(r"list<(\w+)>\s+(.*)", text)
    if element:
        return list_member(block, number, element.group(2), element.group(1), "vrxPointerList")
    if words[0] == "numbers":
        return list_member(block, number, text[len("numbers"):].strip(), None, "vrxNumberList")
    if text.startswith("enum "):
        return [text.rstrip(";") + ";"]
    return [qualify(block, text).rstrip(";") + ";"]


def class_text(block, table_name):
    base = f" : {block.base}" if block.base else ""
    lines = [
        f"// Generated from {table_name}: edit the table, not this file.",
        f"class {block.name}{base}",
        "{",
        "%TypeHeaderCode",
        f'#include "{block.header}"',
        "%End",
        "",
        "public:",
    ]
    if block.kind == "value":
        lines += [f"    {block.name}();", f"    {block.name}(const {block.name}& other);"]
    for number, text in block.members:
        for line in member_lines(block, number, text):
            lines.append(line if line.startswith("%") or line.startswith("        ") else f"    {line}")
    if block.kind == "object":
        # The kernel keeps these objects: Python never creates or copies one.
        lines += ["", "private:", f"    {block.name}();", f"    {block.name}(const {block.name}& other);"]
    lines.append("};")
    return "\n".join(lines) + "\n"


def object_tree(blocks):
    """The listed sub-classes of each listed class that derives from GKObject, by name."""
    known = {b.name: b for b in blocks}
    if "GKObject" not in known:
        raise TableError("GKObject must be listed: it is the root of the sub-class conversion")
    children = {b.name: [] for b in blocks}
    for b in blocks:
        if b.base and b.base in known:
            children[b.base].append(b.name)
    return children


def conversion_code(children, name, depth):
    lines = []
    indent = "    " * depth
    for i, child in enumerate(children[name]):
        keyword = "if" if i == 0 else "} else if"
        lines.append(f"{indent}{keyword} (dynamic_cast<{child}*>(object)) {{")
        lines.append(f"{indent}    type = sipType_{child};")
        lines += conversion_code(children, child, depth + 1)
    if children[name]:
        lines.append(f"{indent}}}")
    return lines


def module_text(blocks, table_name):
    headers = sorted({b.header for b in blocks})
    children = object_tree(blocks)
    lines = [
        f"// Generated from {table_name}: edit the table, not this file.",
        "",
        "%ModuleHeaderCode",
        '#include "kernel/core/GKObject.h"',
        "// The most derived wrapped class of a model object.",
        "const sipTypeDef* vrxObjectType(GKObject* object);",
        "%End",
        "",
        "%ModuleCode",
    ]
    lines += [f'#include "{h}"' for h in headers]
    lines += [
        "",
        "const sipTypeDef* vrxObjectType(GKObject* object)",
        "{",
        "    const sipTypeDef* type = sipType_GKObject;",
    ]
    lines += conversion_code(children, "GKObject", 1)
    lines += ["    return type;", "}", "%End", ""]
    lines += [f"%Include {b.name}.sip" for b in blocks if b.kind != "sip"]
    return "\n".join(lines) + "\n"


def write(path, text):
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def main(arguments):
    if len(arguments) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    table = pathlib.Path(arguments[1])
    output = pathlib.Path(arguments[2])
    try:
        blocks = parse(table)
        output.mkdir(parents=True, exist_ok=True)
        texts = {f"{b.name}.sip": class_text(b, table.name) for b in blocks if b.kind != "sip"}
        texts["VRXKernelClasses.sip"] = module_text(blocks, table.name)
    except TableError as error:
        print(f"generate_sip.py: {error}", file=sys.stderr)
        return 1
    for name, text in texts.items():
        write(output / name, text)
    # Files of classes taken out of the table would still be found by SIP's file search.
    for stale in output.glob("*.sip"):
        if stale.name not in texts:
            stale.unlink()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
