#!/usr/bin/env python3
"""Generates markup/entity_table.cpp, the named character reference table.

Most names take their code point from HTML 4.01, whose 252 entity names are
exactly what Python's html.entities.name2codepoint holds. On top of that the
filter gives 18 of those names a value of its own (mostly plain ASCII
stand-ins), knows 85 more names from older SGML entity
sets, and leaves out 22 HTML 4.01 names altogether. The result must have
exactly the rows and the order listed below: the lookup is a binary search
over byte-sorted names, so the script refuses to write a table out of order.

Run from the repository root:  python3 tools/gen_entity_table.py
The output is committed; rerun only when the lists below change.
"""
import html.entities
import sys

# Every name of the table, in table order (byte order: upper case first).
TABLE_NAMES = """
    AElig Aacute Acirc Aelig Agrave Alpha Aring Atilde Auml Beta Ccedil Chi Delta Dstrok ETH
    Eacute Ecirc Egrave Epsi Epsilon Eta Euml Gamma Iacute Icirc Igrave Iota Iuml Kappa Lambda
    Mu Ntilde Nu Oacute Ocirc Ograve Omega Omicron Oslash Otilde Ouml Phi Pi Prime Psi Rho Sigma
    THORN Tau Theta Uacute Ucirc Ugrave Upsi Upsilon Uuml Xi Yacute Zeta aacute acirc acute
    aelig agrave aleph alpha amp and ang ap ape apos aring ast atilde auml beta breve brkbar
    brvbar bsol bull cap caron ccedil cdots cedil cent chi circ clubs colon comma commat cong
    copy cos cosh cup curren dArr darr dblac ddots deg dellip delta diams die divide dollar dot
    dotfill eacute ecirc egrave emdash empty emsp endash ensp epsi epsilon equals equiv eta eth
    euml excl exist fnof forall frac12 frac14 frac18 frac34 frac38 frac58 frac78 gamma ge grave
    gt hArr hairsp half harr hearts hellip hibar horbar hyphen iacute icirc iexcl iff igrave
    image inf infin int iota iquest isin iuml kappa lArr lambda lang laquo larr lceil lcub ldet
    ldots ldquo le lfloor log lowbar loz lpar lrm lsqb lsquo lt macr mdash micro middot minus mu
    nabla nbsp ndash ne ni not notin nsub ntilde nu num oacute ocirc ogon ograve ohm omega
    omicron oplus or ordf ordm oslash otilde otimes ouml para part pd percnt period perp phi
    phiv pi piv plus plusmn pound prime prod prop psi quad quest quot rArr radic rang raquo rarr
    rceil rcub rdet rdquo real reg rfloor rho ring rlm rpar rsqb rsquo sdot sect semi shy sigma
    sigmav sim sin sinh sol sp spades sub sube sum sung sup sup1 sup2 sup3 supe szlig tan tanh
    tau there4 theta thetav thinsp thorn tilde times trade uArr uacute uarr ucirc ugrave uml
    upsi upsilon uuml varphi varpi varrho vdots vellip vepsilon verbar vsigma vtheta weierp xi
    yacute yen yuml zeta zwj zwnj
""".split()

# HTML 4.01 names whose value the filter replaces.
OVERRIDES = """
    Prime=0x0022 and=0x00B7 circ=0x005E cong=0x0000 emsp=0x0020 ensp=0x0020 image=0x0069
    lang=0x003C loz=0x2662 minus=0x002D or=0x002B prime=0x0027 prop=0x007E rang=0x003E
    sdot=0x00B7 sim=0x007E thinsp=0x0020 tilde=0x007E
""".split()

# Names outside HTML 4.01, with their values. A value of 0 keeps the name
# known but makes it resolve to nothing, so its text is shown as written.
OTHERS = """
    Aelig=0x00C6 Dstrok=0x00D0 Epsi=0x0395 Upsi=0x03A5 aleph=0x2135 ap=0x2245 ape=0x2245
    apos=0x0027 ast=0x002A breve=0x02D8 brkbar=0x00A6 bsol=0x005C caron=0x030C cdots=0x2026
    colon=0x003A comma=0x002C commat=0x0040 cos=0x0000 cosh=0x0000 dblac=0x02DD ddots=0x22F0
    dellip=0x22F0 die=0x00A8 dollar=0x0024 dot=0x0307 dotfill=0x0000 emdash=0x2014 endash=0x2013
    epsi=0x03B5 equals=0x003D excl=0x0021 frac18=0x215B frac38=0x215C frac58=0x215D
    frac78=0x215E grave=0x0060 hairsp=0x200A half=0x00BD hibar=0x00AF horbar=0x005F
    hyphen=0x002D iff=0x0000 inf=0x221E lcub=0x007B ldet=0x007C ldots=0x2026 log=0x0000
    lowbar=0x0097 lpar=0x0028 lsqb=0x005B num=0x0023 ogon=0x02DB ohm=0x03A9 pd=0x2202
    percnt=0x0025 period=0x002E phiv=0x03D5 plus=0x002B quad=0x0020 quest=0x003F rcub=0x007D
    rdet=0x007C ring=0x00B0 rpar=0x0029 rsqb=0x005D semi=0x003B sigmav=0x03C2 sin=0x0000
    sinh=0x0000 sol=0x002F sp=0x0020 sung=0x266A tan=0x0000 tanh=0x0000 thetav=0x03D1
    upsi=0x03C5 varphi=0x03D5 varpi=0x03D6 varrho=0x0000 vdots=0x22EE vellip=0x22EE
    vepsilon=0x03AD verbar=0x00A6 vsigma=0x03C2 vtheta=0x03D1
""".split()

# HTML 4.01 names the filter does not know.
LEFT_OUT = """
    Dagger OElig Scaron Yuml alefsym asymp bdquo crarr dagger euro frasl lowast lsaquo oelig
    oline permil rsaquo sbquo scaron sigmaf thetasym upsih
""".split()

ROW_COUNT = 315
NAME_MAX = 8  # a reference name holds at most 8 characters


def pairs(words):
    out = {}
    for w in words:
        name, value = w.split("=")
        if name in out:
            sys.exit("duplicate name " + name)
        out[name] = int(value, 16)
    return out


def main():
    standard = dict(html.entities.name2codepoint)
    if len(standard) != 252:
        sys.exit("expected the 252 HTML 4.01 names, got %d" % len(standard))
    overrides = pairs(OVERRIDES)
    others = pairs(OTHERS)
    left_out = set(LEFT_OUT)
    if len(overrides) != 18 or len(others) != 85 or len(left_out) != 22:
        sys.exit("list sizes changed")
    for n in overrides:
        if n not in standard or n in left_out:
            sys.exit("override of a name not in the table: " + n)
    for n in others:
        if n in standard:
            sys.exit("extra name is an HTML 4.01 name: " + n)
    for n in left_out:
        if n not in standard:
            sys.exit("left-out name is not an HTML 4.01 name: " + n)

    values = {n: v for n, v in standard.items() if n not in left_out}
    values.update(overrides)
    values.update(others)

    if len(TABLE_NAMES) != ROW_COUNT or len(set(TABLE_NAMES)) != ROW_COUNT:
        sys.exit("the table must have %d distinct names" % ROW_COUNT)
    if set(TABLE_NAMES) != set(values):
        sys.exit("table names and values differ: %s" % sorted(set(TABLE_NAMES) ^ set(values)))
    if TABLE_NAMES != sorted(TABLE_NAMES, key=lambda n: n.encode("ascii")):
        sys.exit("table names are not in byte order")
    for n in TABLE_NAMES:
        if len(n) > NAME_MAX:
            sys.exit("name longer than %d characters: %s" % (NAME_MAX, n))
        if values[n] > 0xFFFF:
            sys.exit("code point beyond 16 bits: " + n)

    lines = [
        "/*",
        "** entity_table.cpp: the names of character references and their code points.",
        "**",
        "** Generated by tools/gen_entity_table.py; edit the lists there, not this file.",
        "** Rows are in byte order of the names, for the binary search of LookupEntity.",
        "** A code point of 0 marks a name that is known but resolves to nothing.",
        "*/",
        '#include "markup/entity_table.h"',
        "",
        "namespace wml {",
        "",
        "// One row a line, as generated: clang-format would pack them.",
        "// clang-format off",
        "const EntityRow EntityTable[ENTITY_COUNT] = {",
    ]
    for n in TABLE_NAMES:
        lines.append('    {"%s", 0x%04X},' % (n, values[n]))
    lines.append("};")
    lines.append("// clang-format on")
    lines.append("")
    lines.append("} // namespace wml")
    lines.append("")
    with open("markup/entity_table.cpp", "w", newline="\n") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
