#!/usr/bin/env python3
"""Checks a drawing written by the host's writer with ezdxf, a second program: its audit must
report no error, the layers VISIBLE (continuous) and HIDDEN (linetype HIDDEN) must be there, and
the curves must be on them in the expected numbers.

Usage: ezdxf_audit.py DRAWING.dxf VISIBLE_COUNT HIDDEN_COUNT"""

import sys

import ezdxf


def main():
    path, visible, hidden = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    problems = []
    for error in auditor.errors:
        problems.append(f"audit error: {error.message}")
    layers = {layer.dxf.name.upper(): layer for layer in doc.layers}
    for name, linetype in (("VISIBLE", "CONTINUOUS"), ("HIDDEN", "HIDDEN")):
        if name not in layers:
            problems.append(f"layer {name} is missing")
        elif layers[name].dxf.linetype.upper() != linetype:
            problems.append(f"layer {name} has linetype {layers[name].dxf.linetype}")
    if "HIDDEN" not in {lt.dxf.name.upper() for lt in doc.linetypes}:
        problems.append("linetype HIDDEN is missing")
    msp = doc.modelspace()
    counts = {"VISIBLE": 0, "HIDDEN": 0}
    for entity in msp:
        layer = entity.dxf.layer.upper()
        counts[layer] = counts.get(layer, 0) + 1
    if counts.get("VISIBLE") != visible or counts.get("HIDDEN") != hidden:
        problems.append(f"entities per layer {counts}, expected {visible} visible, {hidden} hidden")
    for problem in problems:
        print(f"{path}: {problem}")
    if problems:
        return 1
    print(f"{path}: ezdxf audit clean, {visible} visible and {hidden} hidden curves")
    return 0


if __name__ == "__main__":
    sys.exit(main())
