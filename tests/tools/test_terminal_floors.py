"""The terminal's floors at the link: no floor's library needs a name that only
a higher floor defines. The include path stops an upward include at compile
time; this catches a call or a reference that goes up without one (a
declaration written by hand)."""

import os
import subprocess
import unittest

# "floor=library,..." in order from the ground up, as the build passes them.
FLOORS = [entry.split("=", 1) for entry in os.environ["KELM_FLOOR_LIBRARIES"].split(",")]


def symbols(library, *options):
    listing = subprocess.run(["nm", "--format=posix", *options, library], check=True,
                             capture_output=True, text=True).stdout
    # Lines "name type [value size]"; archive member headers end in ":" and are skipped.
    return {line.split()[0] for line in listing.splitlines()
            if line and not line.endswith(":") and len(line.split()) >= 2}


class Floors(unittest.TestCase):
    def test_no_floor_needs_a_name_of_a_higher_floor(self):
        defined = {floor: symbols(library, "--defined-only") for floor, library in FLOORS}
        for index, (floor, library) in enumerate(FLOORS):
            needed = symbols(library, "--undefined-only")
            for below in FLOORS[:index + 1]:
                needed -= defined[below[0]]
            for higher, _ in FLOORS[index + 1:]:
                with self.subTest(floor=floor, higher=higher):
                    self.assertEqual(sorted(needed & defined[higher]), [],
                                     f"{floor} reaches up into {higher}")

    def test_every_floor_is_given(self):
        self.assertEqual([floor for floor, _ in FLOORS],
                         ["text", "output", "core", "catalog", "commands", "app"])


if __name__ == "__main__":
    unittest.main()
