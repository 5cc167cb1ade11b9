"""Step "layouts": writes the JSON layouts."""

from assets.layouts.layouts import all_layouts

from .common import out_path, write_json


def build(log):
    documents = all_layouts()
    for rel, doc in documents.items():
        write_json(out_path(rel), doc)
    log("layouts: %d files" % len(documents))
