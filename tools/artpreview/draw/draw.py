"""Draws the project's SVG art into layouts/art (everything but the icons and the bench pictures)."""
import os
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import illus  # noqa: E402
import machine  # noqa: E402
import scenes  # noqa: E402
import ui  # noqa: E402
from base import REGISTRY  # noqa: E402

ui.all_ui()
machine.build()
illus.build()
scenes.build()
print(f"drew {len(REGISTRY)} pictures")
