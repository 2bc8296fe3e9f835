/*
** routines.h: the host's numbered output routines that the filter calls, and
** the records it hands them.
**
** The host installs routines by number (VwSetSoRtn). Each one returns a
** 32-bit answer, which the filter reads only where noted, and takes the two
** user-data words of VwSetUser as its last two arguments. Records passed by
** address live only for the call.
**
** Plain C as well as C++. The values that do not fit an int (what an enum
** constant holds in C) are macros of unsigned type.
*/
#ifndef WML_HOST_ROUTINES_H
#define WML_HOST_ROUTINES_H

#include <stddef.h>
#include <stdint.h>

#include <wmlfilter/host/static_check.h>

/* A routine slot holds any routine; it is cast to its own type to be called. */
typedef void (*WmlSoProc)(void);

/* The routines by number, each with its type (SO...Fn below) and what it
** hands over. The filter reads an answer only where said. */
enum WmlRoutineId {
    WML_RTN_EMIT_CHAR = 1,             /* SOEmitChar: one code of the charset last announced */
    WML_RTN_EMIT_SPECIAL_CHAR = 2,     /* SOEmitSpecialChar: WML_SPECIAL_TAB or WML_SPECIAL_CARD_SEPARATOR */
    WML_RTN_SET_CHAR_HEIGHT = 3,       /* SOSetCharHeight: the text height in half points */
    WML_RTN_EMIT_BREAK = 5,            /* SOEmitBreak: BREAK_...; answer 1 after a paragraph or row stops the read */
    WML_RTN_SET_SECTION_KIND = 18,     /* SOSetSectionKind: 0, 0, 0, once, before the font table */
    WML_RTN_ABORT = 20,                /* SOAbort: WML_ABORT_FILTER_ERROR; the document is refused or cut short */
    WML_RTN_SELECT_FONT_BY_INDEX = 31, /* SOSelectFontByIndex: a font id of the font table */
    WML_RTN_FONT_TABLE_BEGIN = 34,     /* SOFontTableBegin (SONoArgFn) */
    WML_RTN_FONT_TABLE_ADD = 35,       /* SOFontTableAdd: font id, font kind, name (zero-terminated) */
    WML_RTN_FONT_TABLE_END = 36,       /* SOFontTableEnd (SONoArgFn) */
    WML_RTN_TABLE_BEGIN = 40,          /* SOTableBegin (SONoArgFn): a table's rows follow */
    WML_RTN_TABLE_END = 41,            /* SOTableEnd (SONoArgFn) */
    WML_RTN_EMIT_GRAPHIC = 45,         /* SOEmitGraphic: an image, WmlGraphicRecord */
    WML_RTN_MARK_BEGIN = 49,           /* SOMarkBegin: MARK_..., mark id, WmlLinkMarkRecord or WmlCardMarkRecord */
    WML_RTN_MARK_END = 50,             /* SOMarkEnd: the kind and id of SOMarkBegin */
    WML_RTN_STRING_TO_ID = 51,         /* SOStringToId: a text the host keeps; the host writes its id (read) */
    WML_RTN_TABLE_ROW_DESCRIBE = 85,   /* SOTableRowDescribe: a row begins, WmlRowRecord */
    WML_RTN_SET_TEXT_COLOR = 88,       /* SOSetTextColor: 0, color 0x00BBGGRR */
    WML_RTN_SET_CHARSET = 90,          /* SOSetCharset: the host charset id of the codes that follow */
    WML_RTN_OBJECT_INFO_BEGIN = 96,    /* SOObjectInfoBegin: address of the objectInfo field of the next record */
    WML_RTN_TABLE_CELL_DESCRIBE = 98,  /* SOTableCellDescribe: a cell begins, WmlCellRecord */
    WML_RTN_SET_PROPERTY = 141,        /* SOSetProperty: group, code, value, extra of a format change */
    WML_RTN_SET_SECTION_OPTIONS = 142, /* SOSetSectionOptions: 0x8088, once, after the font table */
    WML_RTN_OBJECT_INFO_ADD = 147,     /* SOObjectInfoAdd: WML_OBJECT_INFO_TARGET, the target's string id, 0 */
    WML_RTN_OBJECT_INFO_END = 148,     /* SOObjectInfoEnd (SONoArgFn) */
};

/* Break kinds of SOEmitBreak. */
enum {
    WML_BREAK_PARAGRAPH = 1,       /* a paragraph ends; a stopping point when answered 1 */
    WML_BREAK_END_OF_DOCUMENT = 2, /* the document is finished: the last call of a read */
    WML_BREAK_TABLE_ROW = 19,      /* a table row ends; a stopping point when answered 1 */
    WML_BREAK_TABLE_CELL = 20,     /* a table cell ends */
};

/* Special characters of SOEmitSpecialChar: a tab of preformatted text;
** the separator before every card but the first. */
enum { WML_SPECIAL_TAB = 1, WML_SPECIAL_CARD_SEPARATOR = 4 };

/* Fields of the records below that hold the same value in every record the
** filter hands over. What the values mean is the host's business; they are
** named here by offset and given once. */
enum {
    WML_GRAPHIC_FIXED8 = 1,
    WML_ROW_FIXED12 = 1,
    WML_CELL_FIXED24 = 13,
    WML_CELL_FIXED28 = 255,
};
#define WML_GRAPHIC_FIXED164 0xFFFFFFFFu

/* Two host charset identifiers of SOSetCharset that need no table: under
** the first, each SOEmitChar code is a UTF-16 code unit (a surrogate pair
** comes as two calls); under the second, announced only in the UTF-8 mode
** (ours), each code is one byte of UTF-8. Every other identifier stands
** for a byte or double-byte encoding (docs/host-contract.md has the table). */
#define WML_HOST_CHARSET_UNICODE 0x14B00000u
#define WML_HOST_CHARSET_UTF8 0x55544638u

/* Mark kinds of SOMarkBegin / SOMarkEnd: a link around its text (record
** WmlLinkMarkRecord), a card around its title (record WmlCardMarkRecord). */
#define WML_MARK_HYPERLINK 0x8003000Cu
#define WML_MARK_CARD 0xA0010004u
/* Ours, in the actions mode only (WML_OPTION_ACTIONS_MODE): a range that is a
** form's part or a variable, with a WmlFieldMarkRecord; its id is the
** record's kind, and ranges of one kind never nest. */
#define WML_MARK_FIELD 0x8005000Cu

enum {
    /* The one code of SOAbort: an unknown file type, or no memory. */
    WML_ABORT_FILTER_ERROR = 461,
    /* The code of SOObjectInfoAdd whose value is the target's string id
    ** (a link's href, an image's src). */
    WML_OBJECT_INFO_TARGET = 128,
    /* The flags of every SOStringToId call. */
    WML_STRING_FLAGS = 0x30100
};

/* Ours, in the actions mode only: further object information of a
** hyperlink, added after its target (if it has one) between the same
** SOObjectInfoBegin and SOObjectInfoEnd. A host that does not know a code
** can ignore it: the link is still a link.
**   WML_OBJECT_INFO_ROLE      what the link is (ACTION_*): a soft key, whose
**                         text is its label; an anchor; what a card does
**                         by itself (on its timer, on entering it forward
**                         or backward: a link without text); an option's
**                         onpick.
**   WML_OBJECT_INFO_TASK      what following it does (TASK_*), with WML_TASK_POST
**                         added for a go whose method is post. A go has
**                         its target as WML_OBJECT_INFO_TARGET; prev and
**                         refresh have none.
**   WML_OBJECT_INFO_DELAY     a timer's delay, in tenths of a second.
**   WML_OBJECT_INFO_POSTFIELD one field a go would send: the string id of
**                         "name=value", once per field, in order (at most
**                         WML_ACTION_POSTFIELDS_MAX). */
enum {
    WML_OBJECT_INFO_ROLE = 0x6100,
    WML_OBJECT_INFO_TASK = 0x6101,
    WML_OBJECT_INFO_DELAY = 0x6102,
    WML_OBJECT_INFO_POSTFIELD = 0x6103,
    WML_ACTION_POSTFIELDS_MAX = 32,
};
enum {
    WML_ACTION_SOFT_KEY = 1,
    WML_ACTION_ANCHOR = 2,
    WML_ACTION_ON_TIMER = 3,
    WML_ACTION_ON_ENTER_FORWARD = 4,
    WML_ACTION_ON_ENTER_BACKWARD = 5,
    WML_ACTION_ON_PICK = 6,
};
enum { WML_TASK_GO = 1, WML_TASK_PREV = 2, WML_TASK_REFRESH = 3, WML_TASK_KIND_MASK = 0x0F, WML_TASK_POST = 0x10 };

/* WML_MARK_FIELD kinds, which are also the marks' ids, and what the text
** inside each range is. */
enum {
    WML_FIELD_INPUT = 1,    /* an input field; its text is the value it starts with */
    WML_FIELD_LIST = 2,     /* a select list; its text is its options' ranges */
    WML_FIELD_OPTION = 3,   /* one option; its text is the option's text */
    WML_FIELD_GROUP = 4,    /* the title of a fieldset or an optgroup, as its text */
    WML_FIELD_VARIABLE = 5, /* a variable the deck never sets, written as in the deck */
    WML_FIELD_FIELDSET = 6, /* a fieldset; its text is the fieldset's content, its title's
                            ** WML_FIELD_GROUP range first; titleId: the title */
};
/* WmlFieldMarkRecord flags */
enum {
    WML_FIELD_PASSWORD = 0x01, /* an input whose text must not be shown */
    WML_FIELD_EMPTY_OK = 0x02, /* an input that may be left empty */
    WML_FIELD_MULTIPLE = 0x04, /* a list of which several options may be chosen */
    WML_FIELD_SELECTED = 0x08, /* an option chosen when the card is entered */
};

/* Ours, with WML_OPTION_WRAP_MODES only: SOSetProperty(WML_PROPERTY_WRAP_MODE,
** mode, 0, 0) follows the alignment of every paragraph that opens. A
** paragraph's mode is the one its mode attribute names, or without one the
** mode of the paragraph before it in its card; a card begins in
** WML_WRAP_MODE_WRAP. A nowrap paragraph's lines are never broken to fit:
** a phone scrolls them sideways. */
#define WML_PROPERTY_WRAP_MODE 0x776Du
enum { WML_WRAP_MODE_WRAP = 0, WML_WRAP_MODE_NOWRAP = 1 };

typedef struct WmlGraphicRecord WmlGraphicRecord;
typedef struct WmlRowRecord WmlRowRecord;
typedef struct WmlCellRecord WmlCellRecord;
typedef struct WmlCardMarkRecord WmlCardMarkRecord;
typedef struct WmlLinkMarkRecord WmlLinkMarkRecord;
typedef struct WmlFieldMarkRecord WmlFieldMarkRecord;
typedef struct WmlGraphicEdge WmlGraphicEdge;
typedef struct WmlCellEdge WmlCellEdge;
typedef struct FileTypeInfo FileTypeInfo;

/* The routines' types. Every routine ends with the two user-data words of
** VwSetUser and returns a 32-bit answer, which the filter ignores unless
** said; records and texts passed by address live only for the call. */
typedef uint64_t WmlUserWord;
/* ch: a byte of a single-byte charset, lead * 256 + trail of a double-byte
** one, a UTF-16 unit under WML_HOST_CHARSET_UNICODE, a UTF-8 byte under
** WML_HOST_CHARSET_UTF8. */
typedef uint32_t (*SOEmitCharFn)(uint16_t ch, WmlUserWord, WmlUserWord);
typedef uint32_t (*SOEmitSpecialCharFn)(uint32_t code, WmlUserWord, WmlUserWord);
typedef uint32_t (*SOSetCharHeightFn)(uint32_t halfPoints, WmlUserWord, WmlUserWord);
/* kind: BREAK_...; zero: 0. Answer: low 16 bits 1 stop the read after a
** paragraph or row break; read nowhere else. */
typedef uint32_t (*SOEmitBreakFn)(uint32_t kind, uint32_t zero, WmlUserWord, WmlUserWord);
typedef uint32_t (*SOSetSectionKindFn)(uint32_t, uint32_t, uint32_t, WmlUserWord, WmlUserWord);
typedef uint32_t (*SOAbortFn)(uint32_t code, WmlUserWord, WmlUserWord);
typedef uint32_t (*SOSelectFontByIndexFn)(uint32_t font, WmlUserWord, WmlUserWord);
/* The routines that hand over nothing but the user words. */
typedef uint32_t (*SONoArgFn)(WmlUserWord, WmlUserWord);
typedef uint32_t (*SOFontTableAddFn)(uint32_t id, uint32_t kind, const char* name, WmlUserWord, WmlUserWord);
typedef uint32_t (*SOEmitGraphicFn)(const WmlGraphicRecord* record, WmlUserWord, WmlUserWord);
/* record: a WmlLinkMarkRecord for WML_MARK_HYPERLINK, a WmlCardMarkRecord for
** WML_MARK_CARD. id: the same in the matching SOMarkEnd. */
typedef uint32_t (*SOMarkBeginFn)(uint32_t kind, uint32_t id, void* record, WmlUserWord, WmlUserWord);
typedef uint32_t (*SOMarkEndFn)(uint32_t kind, uint32_t id, WmlUserWord, WmlUserWord);
/* text: length units, zero-terminated: bytes of the charset in force
** (UTF-16 units under WML_HOST_CHARSET_UNICODE and in the UTF-8 mode);
** flags: WML_STRING_FLAGS. The host writes an id of its choice into *id, which
** the filter puts in later records (titleId, altId, WML_OBJECT_INFO_TARGET). */
typedef uint32_t (*SOStringToIdFn)(const uint16_t* text, uint32_t flags, uint16_t length, uint32_t* id, WmlUserWord,
                                   WmlUserWord);
typedef uint32_t (*SOTableRowDescribeFn)(const WmlRowRecord* record, WmlUserWord, WmlUserWord);
typedef uint32_t (*SOSetTextColorFn)(uint32_t zero, uint32_t color, WmlUserWord, WmlUserWord);
typedef uint32_t (*SOSetCharsetFn)(uint32_t hostCharset, WmlUserWord, WmlUserWord);
/* field: the address of the objectInfo field of the WmlLinkMarkRecord or
** WmlGraphicRecord that comes next, which tells a host what the information
** between this call and SOObjectInfoEnd belongs to. */
typedef uint32_t (*SOObjectInfoBeginFn)(uint32_t* field, WmlUserWord, WmlUserWord);
typedef uint32_t (*SOTableCellDescribeFn)(const WmlCellRecord* record, WmlUserWord, WmlUserWord);
typedef uint32_t (*SOSetPropertyFn)(uint32_t group, uint32_t code, uint32_t value, uint32_t extra, WmlUserWord,
                                    WmlUserWord);
typedef uint32_t (*SOSetSectionOptionsFn)(uint32_t options, WmlUserWord, WmlUserWord);
typedef uint32_t (*SOObjectInfoAddFn)(uint32_t code, uint32_t value, uint32_t zero, WmlUserWord, WmlUserWord);

/* ---- Records handed to the host ---- */

/* SOMarkBegin for a card: only the first word is set (6); the rest of
** whatever a host reads there is not the filter's. */
struct WmlCardMarkRecord {
    uint32_t kind;
};
WML_STATIC_CHECK(sizeof(WmlCardMarkRecord) == 4, "WmlCardMarkRecord layout");

/* SOMarkBegin for a hyperlink. */
struct WmlLinkMarkRecord {
    uint32_t hasTitle;   /* 1 when titleId is a string id */
    uint32_t objectInfo; /* handed to SOObjectInfoBegin; the filter leaves it 0 */
    uint32_t titleId;    /* 0xFFFFFFFF when there is no title */
};
WML_STATIC_CHECK(sizeof(WmlLinkMarkRecord) == 12, "WmlLinkMarkRecord layout");
WML_STATIC_CHECK(offsetof(WmlLinkMarkRecord, objectInfo) == 4, "WmlLinkMarkRecord layout");
WML_STATIC_CHECK(offsetof(WmlLinkMarkRecord, titleId) == 8, "WmlLinkMarkRecord layout");

/* SOMarkBegin for WML_MARK_FIELD (ours, the actions mode). String ids are
** 0xFFFFFFFF where there is none. */
struct WmlFieldMarkRecord {
    uint32_t size;      /* 0: 24 */
    uint32_t kind;      /* 4: FIELD_* */
    uint32_t flags;     /* 8: WML_FIELD_PASSWORD, WML_FIELD_EMPTY_OK, WML_FIELD_MULTIPLE, WML_FIELD_SELECTED */
    uint32_t maxLength; /* 12: an input's maxlength, 0 when it has none; for an optgroup's title in a
                        ** list, how many of the options that follow are the group's (its inner
                        ** groups' included) */
    uint32_t nameId;    /* 16: the name (of the input, the list, the variable) */
    uint32_t titleId;   /* 20: the title (of the input, the list), an option's value */
};
WML_STATIC_CHECK(sizeof(WmlFieldMarkRecord) == 24, "WmlFieldMarkRecord layout");
WML_STATIC_CHECK(offsetof(WmlFieldMarkRecord, maxLength) == 12, "WmlFieldMarkRecord layout");
WML_STATIC_CHECK(offsetof(WmlFieldMarkRecord, titleId) == 20, "WmlFieldMarkRecord layout");

/* One border of an image: the filter leaves every edge zero. */
struct WmlGraphicEdge {
    uint32_t width;
    uint32_t color;
    uint32_t style;
    uint32_t zero12;
    uint32_t zero16;
};
WML_STATIC_CHECK(sizeof(WmlGraphicEdge) == 20, "WmlGraphicEdge layout");

/* SOEmitGraphic. Height comes before width in both pairs. */
struct WmlGraphicRecord {
    uint32_t size;           /* 0: 196, the record's size */
    uint32_t altFlag;        /* 4: 4 when altId is a string id */
    uint32_t hostFixed8;     /* 8: WML_GRAPHIC_FIXED8 always */
    uint32_t zero12[2];      /* 12 */
    uint32_t height;         /* 20: the height in twips, 0 when the deck gives none */
    uint32_t width;          /* 24: the width in twips, likewise */
    uint32_t zero28[6];      /* 28 */
    uint32_t height2;        /* 52: height again */
    uint32_t width2;         /* 56: width again */
    WmlGraphicEdge edges[4]; /* 60, 80, 100, 120 */
    uint32_t sizeFlags;      /* 140: 0 when both height and width are set, else 4 */
    uint32_t zero144[4];     /* 144 */
    uint32_t objectInfo;     /* 160: the field SOObjectInfoBegin named; 0 */
    uint32_t hostFixed164;   /* 164: WML_GRAPHIC_FIXED164 always */
    uint32_t altId;          /* 168: 0xFFFFFFFF when there is no alt text */
    uint32_t zero172[6];     /* 172 */
};
WML_STATIC_CHECK(sizeof(WmlGraphicRecord) == 196, "WmlGraphicRecord layout");
WML_STATIC_CHECK(offsetof(WmlGraphicRecord, height) == 20, "WmlGraphicRecord layout");
WML_STATIC_CHECK(offsetof(WmlGraphicRecord, width) == 24, "WmlGraphicRecord layout");
WML_STATIC_CHECK(offsetof(WmlGraphicRecord, height2) == 52, "WmlGraphicRecord layout");
WML_STATIC_CHECK(offsetof(WmlGraphicRecord, width2) == 56, "WmlGraphicRecord layout");
WML_STATIC_CHECK(offsetof(WmlGraphicRecord, edges) == 60, "WmlGraphicRecord layout");
WML_STATIC_CHECK(offsetof(WmlGraphicRecord, sizeFlags) == 140, "WmlGraphicRecord layout");
WML_STATIC_CHECK(offsetof(WmlGraphicRecord, objectInfo) == 160, "WmlGraphicRecord layout");
WML_STATIC_CHECK(offsetof(WmlGraphicRecord, hostFixed164) == 164, "WmlGraphicRecord layout");
WML_STATIC_CHECK(offsetof(WmlGraphicRecord, altId) == 168, "WmlGraphicRecord layout");

/* SOTableRowDescribe. */
struct WmlRowRecord {
    uint32_t zero0;
    uint32_t zero4;
    uint32_t zero8;
    uint32_t hostFixed12; /* 12: WML_ROW_FIXED12 */
    uint32_t rowMetric;   /* 16: the row's measure as the table pre-scan found it */
    uint32_t alignment;   /* 20: 1 left, 2 right, 3 center */
    uint32_t columnCount; /* 24: cells in the row */
};
WML_STATIC_CHECK(sizeof(WmlRowRecord) == 28, "WmlRowRecord layout");
WML_STATIC_CHECK(offsetof(WmlRowRecord, alignment) == 20, "WmlRowRecord layout");

/* One border of a cell: width and color as the table says, in twips and
** 0x00BBGGRR. */
struct WmlCellEdge {
    uint32_t width;
    uint32_t color;
    uint32_t zero8;
    uint32_t zero12;
    uint32_t zero16;
};
WML_STATIC_CHECK(sizeof(WmlCellEdge) == 20, "WmlCellEdge layout");

/* SOTableCellDescribe. */
struct WmlCellRecord {
    uint32_t size; /* 0: 128 */
    uint32_t zero4[3];
    uint32_t width; /* 16: the column's measured width in twips */
    uint32_t zero20;
    uint32_t hostFixed24; /* 24: WML_CELL_FIXED24 */
    uint32_t hostFixed28; /* 28: WML_CELL_FIXED28 */
    uint32_t cellColor;   /* 32: 0x00BBGGRR */
    uint32_t rowColor;    /* 36: 0x00BBGGRR */
    uint32_t zero40[2];
    WmlCellEdge edges[4]; /* 48, 68, 88, 108 */
};
WML_STATIC_CHECK(sizeof(WmlCellRecord) == 128, "WmlCellRecord layout");
WML_STATIC_CHECK(offsetof(WmlCellRecord, width) == 16, "WmlCellRecord layout");
WML_STATIC_CHECK(offsetof(WmlCellRecord, cellColor) == 32, "WmlCellRecord layout");
WML_STATIC_CHECK(offsetof(WmlCellRecord, edges) == 48, "WmlCellRecord layout");

/* The host's record that VwStreamOpen fills: words at 0 and 4, name from 24. */
struct FileTypeInfo {
    uint32_t kind;         /* 0x78 for every file type */
    uint32_t charset;      /* 0x14B00000 for every file type */
    uint8_t hostBytes[16]; /* 8-23: left as the host had them */
    char name[40];         /* from 24: "Internet WML", zero-terminated */
};
WML_STATIC_CHECK(offsetof(FileTypeInfo, name) == 24, "FileTypeInfo layout");

#endif
