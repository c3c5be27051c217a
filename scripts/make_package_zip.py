#!/usr/bin/env python3
"""Builds a zip of the app package as an APK holds it: every file of data/ under "assets/", stored (not
compressed: the pictures are PNG, compressed already, and a device reads stored entries fastest), in name
order with one fixed time, so the same package gives the same bytes. The host's sessions (data/sessions/)
are the host's, not the app's, and stay out.

The build makes build/<tree>/package/quorvex-package.zip with it once (CMake target quorvex_package_zip); the
host plays from it with --package-archive. Python 3 standard library only:
    python3 scripts/make_package_zip.py DATA_DIR OUT.zip
"""

import os
import sys
import zipfile

LEFT_OUT = {"sessions"}
FOLDER = "assets/"
FIXED_TIME = (2026, 1, 1, 0, 0, 0)


def package_files(data_dir):
    found = []
    for root, dirs, files in os.walk(data_dir):
        relative_root = os.path.relpath(root, data_dir)
        if relative_root == ".":
            dirs[:] = [d for d in dirs if d not in LEFT_OUT]
        for name in files:
            path = os.path.join(root, name)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            found.append(os.path.relpath(path, data_dir).replace(os.sep, "/"))
    return sorted(found)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    data_dir, out = argv[1], argv[2]
    if not os.path.isdir(data_dir):
        print("make_package_zip: no package folder at " + data_dir, file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    temp = out + ".part"
    names = package_files(data_dir)
    with zipfile.ZipFile(temp, "w", compression=zipfile.ZIP_STORED) as archive:
        for name in names:
            info = zipfile.ZipInfo(FOLDER + name, date_time=FIXED_TIME)
            info.compress_type = zipfile.ZIP_STORED
            info.external_attr = 0o644 << 16
            with open(os.path.join(data_dir, name), "rb") as source:
                archive.writestr(info, source.read())
    os.replace(temp, out)
    print("make_package_zip: %d files in %s" % (len(names), out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
