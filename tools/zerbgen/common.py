"""Shared helpers of the asset generator: paths, deterministic PNG output, property lists, SVG rasterising."""

import io
import json
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

from PIL import Image

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RESOURCES = os.path.join(REPO, "Resources")
ASSETS = os.path.join(REPO, "assets")
BUILD = os.path.join(REPO, ".cache", "assets")  # scratch space, ignored by git

# Pictures and bitmap fonts come at one pixel per design point and again at two, for dense screens.
# The second set keeps the first set's file and frame names in a folder of its own.
DENSITIES = (1, 2)

IPA_GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
IPA_PGOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
NOTO_CJK_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
SYMBOLA = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"


def density_folder(density):
    """Resources/ for one pixel per point, Resources/2x/ for two."""
    return RESOURCES if density == 1 else os.path.join(RESOURCES, "%dx" % density)


def out_path(rel, density=1):
    """Absolute path of a file under the folder of the given picture density, creating its folder."""
    path = os.path.join(density_folder(density), rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def save_png(image, path):
    """Writes an RGBA PNG without any metadata chunk, so the bytes only depend on the pixels."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if image.mode != "RGBA":
        image = image.convert("RGBA")
    clean = Image.new("RGBA", image.size)
    clean.paste(image, (0, 0))  # a fresh image carries no colour profile or text chunks
    buffer = io.BytesIO()
    clean.save(buffer, format="PNG", optimize=True)
    write_bytes(path, buffer.getvalue())


def write_bytes(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_text(path, text):
    write_bytes(path, text.encode("utf-8"))


def write_json(path, value):
    write_text(path, json.dumps(value, ensure_ascii=False, indent=2) + "\n")


def _escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def _real(value):
    text = repr(float(value))
    return text[:-2] if text.endswith(".0") else text


def _plist_value(value, indent, lines):
    pad = "\t" * indent
    if isinstance(value, bool):
        lines.append(pad + ("<true/>" if value else "<false/>"))
    elif isinstance(value, int):
        lines.append(pad + "<integer>%d</integer>" % value)
    elif isinstance(value, float):
        lines.append(pad + "<real>%s</real>" % _real(value))
    elif isinstance(value, str):
        lines.append(pad + "<string>%s</string>" % _escape(value))
    elif isinstance(value, dict):
        lines.append(pad + "<dict>")
        for key in value:  # insertion order: files read the way they were designed
            lines.append(pad + "\t<key>%s</key>" % _escape(str(key)))
            _plist_value(value[key], indent + 1, lines)
        lines.append(pad + "</dict>")
    elif isinstance(value, (list, tuple)):
        lines.append(pad + "<array>")
        for item in value:
            _plist_value(item, indent + 1, lines)
        lines.append(pad + "</array>")
    else:
        raise TypeError("cannot write %r into a property list" % (value,))


def plist_text(value):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
    ]
    _plist_value(value, 0, lines)
    lines.append("</plist>")
    return "\n".join(lines) + "\n"


def write_plist(rel, value, density=1):
    write_text(out_path(rel, density), plist_text(value))


def rasterize(svg, width, height):
    """Renders an SVG document to a PIL RGBA image of the given pixel size with librsvg."""
    result = subprocess.run(
        ["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png"],
        input=svg.encode("utf-8"),
        capture_output=True,
        check=False,
    )
    if result.returncode != 0:
        raise RuntimeError("rsvg-convert failed: " + result.stderr.decode("utf-8", "replace"))
    image = Image.open(io.BytesIO(result.stdout))
    image.load()
    return image.convert("RGBA")


def rasterize_all(jobs, density=1):
    """jobs: {name: (svg, w, h)} in design points -> {name: image} of density pixels per point;
    librsvg runs in parallel, the result order is the key order."""
    names = list(jobs)

    def render(name):
        svg, w, h = jobs[name]
        return rasterize(svg, w * density, h * density)

    with ThreadPoolExecutor(max_workers=min(8, max(2, os.cpu_count() or 2))) as pool:
        images = list(pool.map(render, names))
    return dict(zip(names, images))
