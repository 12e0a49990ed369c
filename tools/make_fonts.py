#!/usr/bin/env python3
"""Builds the PC character set glyph tables src/pc/font_8x8.inc and src/pc/font_8x14.inc.

The glyphs come from two public-domain Linux console fonts (PSF version 1, 512 glyphs with a
Unicode table). Each code page 437 code is mapped to its Unicode character and then, through the
font's own Unicode table, to a glyph. The fonts were made for a Unicode console, not for code
page 437, so some codes have no faithful glyph in them:

  * a few characters are simply absent;
  * the fonts have no double-line box drawing and list those characters on the single-line
    glyphs, and list the solid triangles on the arrow glyphs; a glyph already claimed by the
    code page 437 code of its first listed character is such a stand-in and is not taken;
  * a glyph may be present but empty, or (in the 8x8 file) show some other shape than the one
    its table entry claims; those were found by eye and are listed in WRONG_GLYPHS.

Every code the fonts cannot serve gets a glyph drawn here, in DRAWN_8X8 / DRAWN_8X14 (pixel art)
or BOX_STROKES (double-line box drawing, built from strokes so the lines of neighbouring cells
meet). The script stops if a code is left without a glyph, or if a drawing is no longer needed.

Usage: python3 tools/make_fonts.py [--fonts DIR] [--show]
  --fonts DIR  folder holding Uni2-VGA8.psf.gz and Uni2-VGA14.psf.gz
               (default: ../shared/assets/fonts beside the repository)
  --show       also print every glyph of both tables as pixel art, to check them by eye
"""

import argparse
import gzip
import pathlib
import struct
import sys

REPO = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_FONT_DIR = REPO.parent / "shared" / "assets" / "fonts"
OUT_DIR = REPO / "src" / "pc"
# (font file, generated table, glyph height in rows)
FONTS = (("Uni2-VGA8.psf.gz", "font_8x8.inc", 8), ("Uni2-VGA14.psf.gz", "font_8x14.inc", 14))

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE_512 = 0x01
PSF1_MODE_HAS_TABLE = 0x02
PSF1_TABLE_END = 0xFFFF  # ends one glyph's list of characters
PSF1_TABLE_SEQ = 0xFFFE  # starts a combining sequence, which code page 437 never needs

GLYPH_WIDTH_PX = 8

# Code page 437 as the PC shows it: 0x00-0x1F and 0x7F are pictures, not control codes.
CP437 = [
    # 0x00-0x0F
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    # 0x10-0x1F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
] + list(range(0x20, 0x7F)) + [
    0x2302,
    # 0x80-0x8F
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    # 0x90-0x9F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    # 0xA0-0xAF
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    # 0xB0-0xBF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    # 0xC0-0xCF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    # 0xD0-0xDF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    # 0xE0-0xEF
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    # 0xF0-0xFF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
]

# A zero cell, the space and the no-break space all show nothing.
BLANK_CODES = (0x00, 0x20, 0xFF)

# Codes whose glyph in the font file is not the character the font's table claims for it
# (checked by eye): the 8x8 file labels box-drawing fragments and other signs as these letters.
WRONG_GLYPHS = {
    8: {0xE0, 0xE2, 0xE3, 0xE4, 0xE5, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xED, 0xEE, 0xFC},
    14: set(),
}

# --- Double-line box drawing -------------------------------------------------------------------
# Line positions match the fonts' own single-line glyphs: a single vertical line is two pixels
# wide in columns 3-4, a single horizontal line is one pixel high in the middle row (4 of 8,
# 7 of 14). A double line is a pair of such lines flanking the single line's place: columns 1-2
# and 5-6, rows one above and one below the middle. So every kind of line stays centred and
# meets the same kind of line in the next cell.
#
# Strokes: "v COL Y0 Y1" is a two-pixel vertical stroke (COL is S single, A left rail, B right
# rail) from row Y0 to Y1; "h ROW X0 X1" is a one-pixel horizontal stroke (ROW is m single,
# t upper rail, b lower rail) from column X0 to X1. Rows may be written 0, t, m, b or e (last row).
BOX_STROKES = {
    0xB5: "v S 0 e; h t 0 2; h b 0 2",                                   # ╡
    0xB6: "v A 0 e; v B 0 e; h m 0 0",                                   # ╢
    0xB7: "h m 0 6; v A m e; v B m e",                                   # ╖
    0xB8: "v S t e; h t 0 4; h b 0 4",                                   # ╕
    0xB9: "v B 0 e; v A 0 t; v A b e; h t 0 2; h b 0 2",                 # ╣
    0xBA: "v A 0 e; v B 0 e",                                            # ║
    0xBB: "h t 0 6; v B t e; h b 0 2; v A b e",                          # ╗
    0xBC: "h b 0 6; v B 0 b; h t 0 2; v A 0 t",                          # ╝
    0xBD: "v A 0 m; v B 0 m; h m 0 6",                                   # ╜
    0xBE: "v S 0 b; h t 0 4; h b 0 4",                                   # ╛
    0xC6: "v S 0 e; h t 5 7; h b 5 7",                                   # ╞
    0xC7: "v A 0 e; v B 0 e; h m 7 7",                                   # ╟
    0xC8: "v A 0 b; h b 1 7; v B 0 t; h t 5 7",                          # ╚
    0xC9: "v A t e; h t 1 7; v B b e; h b 5 7",                          # ╔
    0xCA: "h b 0 7; v A 0 t; h t 0 2; v B 0 t; h t 5 7",                 # ╩
    0xCB: "h t 0 7; v A b e; h b 0 2; v B b e; h b 5 7",                 # ╦
    0xCC: "v A 0 e; v B 0 t; h t 5 7; v B b e; h b 5 7",                 # ╠
    0xCD: "h t 0 7; h b 0 7",                                            # ═
    0xCE: "v A 0 t; h t 0 2; v B 0 t; h t 5 7; "
          "v A b e; h b 0 2; v B b e; h b 5 7",                          # ╬
    0xCF: "v S 0 t; h t 0 7; h b 0 7",                                   # ╧
    0xD0: "v A 0 m; v B 0 m; h m 0 7",                                   # ╨
    0xD1: "h t 0 7; h b 0 7; v S b e",                                   # ╤
    0xD2: "h m 0 7; v A m e; v B m e",                                   # ╥
    0xD3: "v A 0 m; v B 0 m; h m 1 7",                                   # ╙
    0xD4: "v S 0 b; h t 3 7; h b 3 7",                                   # ╘
    0xD5: "v S t e; h t 3 7; h b 3 7",                                   # ╒
    0xD6: "h m 1 7; v A m e; v B m e",                                   # ╓
    0xD7: "v A 0 e; v B 0 e; h m 0 7",                                   # ╫
    0xD8: "v S 0 e; h t 0 7; h b 0 7",                                   # ╪
}
BOX_COLUMNS = {"S": 3, "A": 1, "B": 5}  # left pixel of each two-pixel vertical stroke
BOX_MIDDLE_ROW = {8: 4, 14: 7}


def draw_box(code, height):
    middle = BOX_MIDDLE_ROW[height]
    row_names = {"0": 0, "t": middle - 1, "m": middle, "b": middle + 1, "e": height - 1}
    rows = [0] * height
    for stroke in BOX_STROKES[code].split(";"):
        kind, where, start, end = stroke.split()
        if kind == "v":
            mask = 0xC0 >> BOX_COLUMNS[where]
            for y in range(row_names[start], row_names[end] + 1):
                rows[y] |= mask
        else:
            for x in range(int(start), int(end) + 1):
                rows[row_names[where]] |= 0x80 >> x
    return rows


# --- Pixel art ---------------------------------------------------------------------------------
# Drawn in the style of the neighbouring glyphs of each font: two-pixel vertical strokes,
# one-pixel horizontal strokes, column 7 kept as spacing where the font keeps it.
DRAWN_8X14 = {
    0x10: """
        ........
        ........
        ........
        ........
        #.......
        ###.....
        #####...
        #######.
        #####...
        ###.....
        #.......
        ........
        ........
        ........""",  # ► solid, the same size and steps as ♦
    0x11: """
        ........
        ........
        ........
        ........
        ......#.
        ....###.
        ..#####.
        #######.
        ..#####.
        ....###.
        ......#.
        ........
        ........
        ........""",  # ◄
    0x14: """
        ........
        ........
        .#######
        ##.##.##
        ##.##.##
        ##.##.##
        .####.##
        ...##.##
        ...##.##
        ...##.##
        ...##.##
        ...##.##
        ........
        ........""",  # ¶ the 8x8 font's pilcrow, drawn to capital height
    0x1E: """
        ........
        ........
        ........
        ........
        ...#....
        ...#....
        ..###...
        ..###...
        .#####..
        .#####..
        #######.
        ........
        ........
        ........""",  # ▲ ► turned on its side
    0x1F: """
        ........
        ........
        ........
        ........
        #######.
        .#####..
        .#####..
        ..###...
        ..###...
        ...#....
        ...#....
        ........
        ........
        ........""",  # ▼
    0x9E: """
        ........
        ........
        #####...
        ##..##..
        ##..##..
        #####.#.
        ##...###
        ##....#.
        ##....#.
        ##....#.
        ##....#.
        ##.....#
        ........
        ........""",  # ₧ a P with a small t
    0xA9: """
        ........
        ........
        ........
        ........
        ........
        ........
        ........
        #######.
        ##......
        ##......
        ##......
        ........
        ........
        ........""",  # ⌐ the font's ¬ mirrored
    0xEC: """
        ........
        ........
        ........
        ........
        ........
        ........
        .##.##..
        ##.#.##.
        ##.#.##.
        .##.##..
        ........
        ........
        ........
        ........""",  # ∞ two loops in the weight of φ
    0xEF: """
        ........
        ........
        ........
        ........
        .#####..
        ##...##.
        ##...##.
        ##...##.
        ##...##.
        ##...##.
        ##...##.
        ........
        ........
        ........""",  # ∩ the arch of O
    0xF0: """
        ........
        ........
        ........
        ........
        .######.
        ........
        ........
        .######.
        ........
        ........
        .######.
        ........
        ........
        ........""",  # ≡ the bars of = with the same gap
    0xFC: """
        ........
        ........
        ##.##...
        .##.##..
        .##.##..
        .##.##..
        .##.##..
        ........
        ........
        ........
        ........
        ........
        ........
        ........""",  # ⁿ a small n sitting on the baseline of ²
}

DRAWN_8X8 = {
    0x10: """
        #.......
        ###.....
        #####...
        #######.
        #####...
        ###.....
        #.......
        ........""",  # ► the same size and steps as ♦
    0x11: """
        ......#.
        ....###.
        ..#####.
        #######.
        ..#####.
        ....###.
        ......#.
        ........""",  # ◄
    0x1E: """
        ...#....
        ...#....
        ..###...
        ..###...
        .#####..
        .#####..
        #######.
        ........""",  # ▲
    0x1F: """
        #######.
        .#####..
        .#####..
        ..###...
        ..###...
        ...#....
        ...#....
        ........""",  # ▼
    0x9E: """
        ####....
        ##.##...
        ##.##.#.
        ####.###
        ##....#.
        ##....#.
        ##.....#
        ........""",  # ₧
    0xA9: """
        ........
        ........
        ........
        #######.
        ##......
        ##......
        ........
        ........""",  # ⌐ the font's ¬ mirrored
    0xE0: """
        ........
        ........
        .###.##.
        ##.###..
        ##..##..
        ##.###..
        .###.##.
        ........""",  # α
    0xE2: """
        #######.
        .##...#.
        .##.....
        .##.....
        .##.....
        .##.....
        ####....
        ........""",  # Γ the stem and serifs of F
    0xE3: """
        ........
        ........
        ########
        .##..##.
        .##..##.
        .##..##.
        .##..##.
        ........""",  # π
    0xE4: """
        #######.
        ##......
        .##.....
        ..##....
        .##.....
        ##......
        #######.
        ........""",  # Σ
    0xE5: """
        ........
        ........
        .#######
        ##..##..
        ##..##..
        ##..##..
        .####...
        ........""",  # σ
    0xE7: """
        ........
        ........
        .#####..
        ..##....
        ..##....
        ..##.##.
        ...###..
        ........""",  # τ the tail of t
    0xE8: """
        ..####..
        ...##...
        .######.
        ##.##.##
        .######.
        ...##...
        ..####..
        ........""",  # Φ
    0xE9: """
        .#####..
        ##...##.
        ##...##.
        #######.
        ##...##.
        ##...##.
        .#####..
        ........""",  # Θ the shape of O
    0xEA: """
        ..####..
        .##..##.
        ##....##
        ##....##
        .##..##.
        ..#..#..
        ###..###
        ........""",  # Ω
    0xEB: """
        .#####..
        .##.....
        ..##....
        .####...
        ##..##..
        ##..##..
        .####...
        ........""",  # δ
    0xEC: """
        ........
        ........
        .##.##..
        ##.#.##.
        ##.#.##.
        .##.##..
        ........
        ........""",  # ∞
    0xED: """
        ........
        ........
        .#.###..
        ##.#.##.
        ##.#.##.
        ##.#.##.
        .#####..
        ...#....""",  # φ
    0xEE: """
        ........
        ........
        .#####..
        ##......
        .####...
        ##......
        .#####..
        ........""",  # ε
    0xEF: """
        ........
        .#####..
        ##...##.
        ##...##.
        ##...##.
        ##...##.
        ##...##.
        ........""",  # ∩
    0xF0: """
        ........
        .######.
        ........
        .######.
        ........
        .######.
        ........
        ........""",  # ≡
    0xFC: """
        ........
        ##.##...
        .##.##..
        .##.##..
        .##.##..
        ........
        ........
        ........""",  # ⁿ sitting on the baseline of ²
}

DRAWN = {8: DRAWN_8X8, 14: DRAWN_8X14}


def parse_art(code, art, height):
    lines = [line.strip() for line in art.strip("\n").splitlines()]
    if len(lines) != height or any(len(line) != GLYPH_WIDTH_PX or set(line) - {".", "#"}
                                   for line in lines):
        sys.exit(f"make_fonts: drawing for code 0x{code:02X} is not {height} rows of 8 '.'/'#'")
    return [int(line.replace(".", "0").replace("#", "1"), 2) for line in lines]


def hand_drawn(code, height):
    if code in BOX_STROKES:
        return draw_box(code, height)
    if code in DRAWN[height]:
        return parse_art(code, DRAWN[height][code], height)
    return None


def load_psf1(path, height):
    try:
        data = gzip.open(path).read()
    except OSError as error:
        sys.exit(f"make_fonts: cannot read {path}: {error}")
    if data[:2] != PSF1_MAGIC:
        sys.exit(f"make_fonts: {path} is not a PSF version 1 font")
    mode = data[2]
    if data[3] != height:
        sys.exit(f"make_fonts: {path} has 8x{data[3]} glyphs, not 8x{height}")
    if not mode & PSF1_MODE_HAS_TABLE:
        sys.exit(f"make_fonts: {path} has no Unicode table")
    count = 512 if mode & PSF1_MODE_512 else 256
    glyphs = [list(data[4 + i * height:4 + (i + 1) * height]) for i in range(count)]
    table = data[4 + count * height:]
    values = struct.unpack(f"<{len(table) // 2}H", table[:len(table) // 2 * 2])
    chars = [[] for _ in range(count)]
    glyph, in_sequence = 0, False
    for value in values:
        if value == PSF1_TABLE_END:
            glyph, in_sequence = glyph + 1, False
        elif value == PSF1_TABLE_SEQ:
            in_sequence = True
        elif not in_sequence and glyph < count:
            chars[glyph].append(value)
    if glyph != count:
        sys.exit(f"make_fonts: {path} lists characters for {glyph} glyphs, not {count}")
    return glyphs, chars


def build_table(path, height):
    """Returns (256 glyphs, {code: reason} for the codes drawn here)."""
    glyphs, chars = load_psf1(path, height)
    glyph_of = {}
    for index, listed in enumerate(chars):
        for char in listed:
            glyph_of.setdefault(char, index)
    # The code whose character a glyph was made for: the first one the table lists for it.
    owner_of = {}
    for code, char in enumerate(CP437):
        index = glyph_of.get(char)
        if index is not None and chars[index][0] == char:
            owner_of[index] = code

    table, drawn, problems = [], {}, []
    for code, char in enumerate(CP437):
        if code in BLANK_CODES:
            table.append([0] * height)
            continue
        index = glyph_of.get(char)
        if index is None:
            reason = "no glyph in the font"
        elif not any(glyphs[index]):
            reason = "the font's glyph is empty"
        elif owner_of.get(index, code) != code:
            reason = f"the font only has the glyph of 0x{owner_of[index]:02X}"
        elif code in WRONG_GLYPHS[height]:
            reason = "the font's glyph shows another shape"
        else:
            reason = None
        art = hand_drawn(code, height)
        if reason is None:
            if art is not None:
                problems.append(f"0x{code:02X} U+{char:04X} is drawn but the font has it")
            table.append(glyphs[index])
        elif art is None:
            problems.append(f"0x{code:02X} U+{char:04X} needs a drawing: {reason}")
        else:
            table.append(art)
            drawn[code] = reason
    if problems:
        sys.exit(f"make_fonts: {path.name}:\n  " + "\n  ".join(problems))
    return table, drawn


def describe(code):
    char = CP437[code]
    if code in BLANK_CODES:
        return f"U+{char:04X} blank"
    if char == ord("\\"):
        return f"U+{char:04X} backslash"  # at the end of a // comment it would join the next line
    return f"U+{char:04X} {chr(char)}"


def write_inc(path, source, height, table, drawn):
    lines = [
        f"// {256 * height} bytes: 256 glyphs of 8x{height} pixels, one byte per row from the top,",
        "// bit 7 the leftmost pixel, in code page 437 order.",
        f"// Generated by tools/make_fonts.py from {source}; edit the script, not this file.",
    ]
    for code, rows in enumerate(table):
        bytes_text = ", ".join(f"0x{row:02X}" for row in rows)
        note = " (drawn)" if code in drawn else ""
        lines.append(f"{bytes_text},  // 0x{code:02X} {describe(code)}{note}")
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def show_table(name, height, table, drawn):
    print(f"\n{name}")
    for start in range(0, 256, 16):
        codes = range(start, start + 16)
        print(" ".join(f"{code:02X}{'*' if code in drawn else ' '}     " for code in codes))
        for y in range(height):
            print(" ".join("".join("#" if table[code][y] & (0x80 >> x) else "."
                                   for x in range(GLYPH_WIDTH_PX)) for code in codes))


def check_cp437_table():
    # The printable part of code page 437 is the same as Python's own codec.
    assert len(CP437) == 256
    for code in list(range(0x20, 0x7F)) + list(range(0x80, 0x100)):
        assert CP437[code] == ord(bytes([code]).decode("cp437")), f"code 0x{code:02X}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fonts", type=pathlib.Path, default=DEFAULT_FONT_DIR)
    parser.add_argument("--show", action="store_true")
    args = parser.parse_args()
    check_cp437_table()
    for source, target, height in FONTS:
        table, drawn = build_table(args.fonts / source, height)
        write_inc(OUT_DIR / target, source, height, table, drawn)
        print(f"{target}: {len(drawn)} glyphs drawn by hand:")
        for code, reason in drawn.items():
            print(f"  0x{code:02X} {describe(code)}: {reason}")
        if args.show:
            show_table(target, height, table, drawn)


if __name__ == "__main__":
    main()
