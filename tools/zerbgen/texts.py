"""Step "texts": the translation tables, one JSON object per language other than the game's own."""

import json

from assets.text.english import english

from .common import out_path, write_text

TABLES = {"text/en.json": english}


def build(log):
    for rel, table in TABLES.items():
        entries = table()
        write_text(out_path(rel), json.dumps(entries, ensure_ascii=False, indent=1, sort_keys=True) + "\n")
        log("texts: %s, %d entries" % (rel, len(entries)))
