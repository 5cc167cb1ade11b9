"""Step "data": writes the data tables."""

from assets.data.tables import all_tables

from .common import write_plist


def build(log):
    tables = all_tables()
    for rel, value in tables.items():
        write_plist(rel, value)
    log("data: %s" % ", ".join(sorted(tables)))
