#!/usr/bin/env python3
"""easy_exports.py LIBRARY EXPORT_LIST CLIENT: the library exports exactly the
names of its export list, carries its soname and version facts, and a program
linked with it needs no libpq of its own."""
import os
import re
import subprocess
import sys

library, export_list, client = sys.argv[1:4]
faults = []


def tool(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


listed = []
with open(export_list, encoding="ascii") as lines:
    for line in lines:
        if line.strip() and not line.lstrip().startswith("#"):
            listed.append(line.split()[0])

exported = [fields[-1] for fields in map(str.split, tool("nm", "-D", "--defined-only", library)
                                         .splitlines()) if fields]
if sorted(exported) != sorted(listed):
    faults.append(f"exported but not listed: {sorted(set(exported) - set(listed))}; "
                  f"listed but not exported: {sorted(set(listed) - set(exported))}; "
                  f"exported twice: {sorted({n for n in exported if exported.count(n) > 1})}")


def dynamic_entries(path, tag):
    return re.findall(rf"\({tag}\).*\[(.+)\]", tool("readelf", "-d", path))


if dynamic_entries(library, "SONAME") != ["libmerrow.so.7"]:
    faults.append(f"soname {dynamic_entries(library, 'SONAME')}")
if "libpq.so.5" not in dynamic_entries(library, "NEEDED"):
    faults.append("the library does not depend on libpq.so.5")
client_needs = dynamic_entries(client, "NEEDED")
if "libmerrow.so.7" not in client_needs or any(n.startswith("libpq") for n in client_needs):
    faults.append(f"the client needs {client_needs}, expected libmerrow.so.7 and no libpq")

with open(os.path.realpath(library), "rb") as binary:
    contents = binary.read()
for fact in (b"FileDescription=PostgreSQL EasyAccess Library\0", b"InternalName=libmerrow\0",
             b"ProductName=PostgreSQL\0", b"FileVersion=7.1.0.0\0", b"ProductVersion=7.1.0.0\0"):
    if fact not in contents:
        faults.append(f"version fact {fact!r} missing")

for fault in faults:
    print("FAIL", fault)
print("ok" if not faults else f"{len(faults)} faults")
sys.exit(1 if faults else 0)
