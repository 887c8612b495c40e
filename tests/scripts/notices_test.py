#!/usr/bin/env python3
"""Usage: notices_test.py <scripts/notices>

scripts/notices on a small Windows-libraries prefix and link map: credited code counts when a
linked object took it in, even through an #include, and not otherwise; velk's own archives need
no notice; an archive no rule names fails the run with its name.
"""

import os
import subprocess
import sys
import tempfile
import unittest

NOTICES = sys.argv.pop(1) if __name__ == "__main__" else None

MAP_HEAD = "Archive member included to satisfy reference by file (symbol)\n\n"
MAP_TAIL = "\nDiscarded input sections\n\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


class Notices(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.root = self.work.name
        self.prefix = os.path.join(self.root, "cache", "key")
        self.build = os.path.join(self.root, "build")
        qt = os.path.join(self.prefix, "share", "notices", "qtbase")
        write(os.path.join(self.prefix, "include", "QtCore", "qconfig.h"),
              '#define QT_VERSION_STR "6.4.2"\n')
        for name, text in (("hashing", "HASHING LICENCE TEXT"), ("images", "IMAGES LICENCE TEXT")):
            write(os.path.join(qt, "src", "3rdparty", name, "qt_attribution.json"),
                  f'{{"Id": "{name}", "Name": "The {name} code", "License": "BSD",\n'
                  f'  "LicenseFile": "LICENSE", "Copyright": "Copyright its\n authors"}}')
            write(os.path.join(qt, "src", "3rdparty", name, "LICENSE"), text)
        # qhash.cpp #includes the hashing code; nothing linked takes in the images code.
        write(os.path.join(qt, "attributed-inputs"),
              "qhash.cpp.obj\tsrc/3rdparty/hashing/sum.c\n"
              "qimage.cpp.obj\tsrc/3rdparty/images/decode.c\n")
        self.out = os.path.join(self.root, "THIRD-PARTY-NOTICES.txt")

    def tearDown(self):
        self.work.cleanup()

    def run_notices(self, members):
        map_path = os.path.join(self.build, "velk.exe.map")
        lines = "".join(f"{archive}({member})\n                              main.obj (f)\n"
                        for archive, member in members)
        write(map_path, MAP_HEAD + lines + MAP_TAIL)
        return subprocess.run([NOTICES, f"--map={map_path}", f"--build={self.build}",
                               f"--out={self.out}"], capture_output=True, text=True)

    def test_credits_what_the_linked_objects_took_in(self):
        core = os.path.join(self.prefix, "lib", "libQt6Core.a")
        result = self.run_notices([(core, "qhash.cpp.obj"), ("src/libvelk_net.a", "https.cpp.obj")])
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(self.out, encoding="utf-8") as file:
            text = file.read()
        self.assertIn("Qt 6.4.2", text)
        self.assertIn("The hashing code, in Qt: BSD", text)
        self.assertIn("HASHING LICENCE TEXT", text)
        self.assertIn("Copyright its\n authors", text.replace("\r\n", "\n"))
        # Checked without assertNotIn, which would print the whole licence texts.
        self.assertFalse("The images code" in text, "code no linked object took in is credited")
        self.assertFalse("libvelk_net" in text, "velk's own archive is credited")

    def test_an_archive_without_a_notice_fails_by_name(self):
        stray = os.path.join(self.prefix, "lib", "libstray.a")
        result = self.run_notices([(stray, "stray.c.obj")])
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.strip(), f"scripts/notices: {stray} was linked into "
                         "velk.exe, but has no notice")
        self.assertFalse(os.path.exists(self.out))


if __name__ == "__main__":
    unittest.main()
