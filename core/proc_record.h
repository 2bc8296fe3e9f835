/*
** proc_record.h: the per-document record and the plain types everything in
** the filter shares.
**
** The host allocates nothing of ours: VwAllocProc hands it one ProcRecord,
** and every entry point gets it back. Three places in it are fixed for the
** host: SaveData is the first 516 bytes (copied out and back to resume a
** read), the routine table starts at byte 1216, and the two user-data words
** sit at 2416 and 2424. The static_asserts below pin every offset the host or
** a saved block relies on.
*/
#ifndef WML_FILTER_CORE_PROC_RECORD_H
#define WML_FILTER_CORE_PROC_RECORD_H

#include <cstddef>
#include <cstdint>

#include "host/host_stream.h"
#include "host/routines.h"

/* The host's two handles (host/filter_api.h), opaque to it, are completed
** here as empty bases of the records they stand for: the record and the
** stream are the library's own, in its namespace, and go out to the host
** as its handles with no cast; RecordOf and StreamOf take them back. An
** empty base takes no byte, so every offset below stays where it was. */
struct ProcRecord {};
struct InputStream {};

namespace wml {

struct StreamBuffers; /* core/stream_buffers.h */
struct VariableTable;

/* ---- Bit constants ---- */

/* ReadStatus */
enum : uint16_t {
    READ_END_OF_INPUT = 0x0001,
    READ_STOP_REQUESTED = 0x0002,
    READ_OUT_OF_MEMORY = 0x0100,
};

/* SaveData actionBits, in the actions mode */
enum : uint16_t {
    ACTION_BIT_LIST = 0x0001,        /* a list's mark is open */
    ACTION_BIT_OPTION = 0x0002,      /* an option's mark is open */
    ACTION_BIT_OPTION_LINK = 0x0004, /* and its onpick link */
    ACTION_BIT_CARD_ENTRY = 0x0008,  /* the card's start tag has an onenterforward of its own */
    ACTION_BIT_IN_DO = 0x0010,       /* inside a do, which shows nothing of its own */
};

/* Token pad byte: an anchor read as the hyperlink element, in the actions mode */
enum : uint8_t { TOKEN_PAD_ANCHOR = 0x01 };

/* ParseMode */
enum : uint32_t {
    MODE_PRE = 0x0001,
    MODE_ANCHOR = 0x0040,
    MODE_SELECT = 0x0100,
    MODE_HEAD = 0x0400,
    MODE_CARD = 0x0800,
    MODE_WML = 0x1000,
    MODE_TABLE = 0x4000,
    MODE_CELL = 0x8000,
};

/* Token flags */
enum : uint8_t {
    TOKEN_CHAR = 0x01,
    TOKEN_ENTITY = 0x02,
    TOKEN_START = 0x04,
    TOKEN_END = 0x08,
    TOKEN_EMPTY = 0x10,
    TOKEN_NUMREF = 0x20,
    TOKEN_VARIABLE = 0x40, /* the actions mode's: a variable, written as in the text buffer */
    TOKEN_META = 0x0D,     /* CHAR|START|END while a META tag is scanned */
};

/* Decoder bits of the SaveData flags word */
enum : uint16_t { FLAG_SINGLE_SHIFT = 0x0020, FLAG_BASE_AT_BREAK = 0x0040 };

/* Paragraph alignment codes (low five bits of paraFlags) */
enum : uint8_t {
    ALIGN_LEFT = 0x02,
    ALIGN_CENTER = 0x04,
    ALIGN_RIGHT = 0x08,
    ALIGN_JUSTIFY = 0x10,
    ALIGN_MASK = 0x1F,
    PARA_NORMAL = 0x20,
    PARA_PRE = 0x40,
};

/* Character attributes of a FormatRecord */
enum : uint32_t {
    ATTR_BOLD = 0x00010000,
    ATTR_ITALIC = 0x00020000,
    ATTR_UNDERLINE = 0x00040000,
    ATTR_LOW_BITS = 0x3FF,
};

/* No entry: a 16-bit index into the FormatStore or the TableStore that
** names none (no format of its own, no table measured), and what a lookup
** in either gives when it finds or makes none. */
enum : uint16_t { NO_INDEX = 0xFFFF };
enum : uint32_t { NO_POSITION = 0xFFFFFFFFu, HOST_CHARSET_DEFAULT = 0x14B00000u };

enum : int { ELEMENT_STACK_SIZE = 40, ELEMENT_STACK_SLOTS = 41, ATTR_POS_MAX = 17, TABLE_COLUMNS_MAX = 64 };

/* ---- Shared records ---- */

/* One token of the markup; also an entry of the element stack. */
struct Token {
    uint8_t elementId;
    uint8_t flags;
    uint16_t formatIndex; /* FormatStore index, NO_INDEX when none */
    uint8_t formatClass;
    uint8_t pad;
};
static_assert(sizeof(Token) == 6);
static_assert(offsetof(Token, formatIndex) == 2);
static_assert(offsetof(Token, formatClass) == 4);

/* A format: the FormatStore record and a row of the format-class table. */
struct FormatRecord {
    uint8_t templateClass;
    uint8_t pointSize;
    uint8_t pad2[2];
    uint32_t attrs;
    uint32_t modeBits;
    int16_t sizeStep;
    uint8_t fontSlot;
    uint8_t paraFlags;
};
static_assert(sizeof(FormatRecord) == 16);
static_assert(offsetof(FormatRecord, attrs) == 4);
static_assert(offsetof(FormatRecord, modeBits) == 8);
static_assert(offsetof(FormatRecord, sizeStep) == 12);
static_assert(offsetof(FormatRecord, fontSlot) == 14);
static_assert(offsetof(FormatRecord, paraFlags) == 15);

/* How a RecordArray's block grows when it is full. */
enum : uint8_t {
    GROW_BY_STEP = 0,   /* by growBy records */
    GROW_GEOMETRIC = 1, /* by half its capacity, and never by less than growBy */
};

/* A growable array of fixed-size records in one heap block. */
struct RecordArray {
    uint32_t recordSize;
    uint16_t growBy;
    uint16_t capacity;
    uint16_t count;
    uint8_t growth; /* GROW_BY_STEP or GROW_GEOMETRIC; in what was padding */
    void* data;
};
static_assert(sizeof(RecordArray) == 24);
static_assert(offsetof(RecordArray, data) == 16);

/* A measured table, kept in the TableStore. */
struct TableRecord {
    uint32_t startPos; /* NO_POSITION: free for reuse */
    uint16_t columnCount;
    uint32_t cellEdgeWidth;
    uint32_t rowMetric;
    uint32_t columnWidth[TABLE_COLUMNS_MAX];
    uint16_t tableFlags;
    uint8_t reserved274[10]; /* the store's records are 284 bytes */
};
static_assert(sizeof(TableRecord) == 284);
static_assert(offsetof(TableRecord, columnWidth) == 16);
static_assert(offsetof(TableRecord, tableFlags) == 272);

enum : uint16_t { TABLE_ALIGN_LEFT = 0x0100, TABLE_ALIGN_RIGHT = 0x0200, TABLE_ALIGN_CENTER = 0x0400 };

/* The buffered stream over the host's file object. */
struct InputStream : ::InputStream {
    int32_t remaining; /* unread bytes left in the buffer */
    uint32_t filled;   /* valid bytes in the buffer */
    int64_t bufStart;  /* file offset of the buffer's first byte */
    uint8_t* next;     /* next unread byte */
    HostStream* host;
    void* self; /* the record's own allocation */
    uint8_t* buffer;
    uint32_t bufSize;
};

/* The attributes of the tag scanned last. */
struct AttrPos {
    uint16_t attrId;
    /* 0, or where the value's bytes stand when the scanner saw that every
    ** reader of the value takes exactly those bytes (markup/attr_values.h
    ** packs it): working state, filled only by the whole-tag reader. */
    uint16_t plainSpan;
    uint32_t valuePos; /* just after '='; 0 without '='; NO_POSITION after end of input */
};
static_assert(sizeof(AttrPos) == 8);
static_assert(offsetof(AttrPos, valuePos) == 4);

struct AttrPosList {
    uint16_t attrCount;
    AttrPos entries[ATTR_POS_MAX];
};

/* The two saved and working layouts below keep their offsets in one column
** down the right, which is how they are read against their static_asserts:
** clang-format would break the column at every line without a comment. */
/* clang-format off */
/* ---- SaveData: everything a resumed read needs, 516 bytes ---- */
struct SaveData {
    uint32_t firstCard;        /* 0 */
    uint32_t reserved4;        /* 4 */
    uint16_t flags;            /* 8: FLAG_SINGLE_SHIFT, FLAG_BASE_AT_BREAK */
    uint16_t charset;          /* 10 */
    uint16_t g1Charset;        /* 12 */
    uint16_t g2Charset;        /* 14 */
    uint16_t g3Charset;        /* 16 */
    /* The base code SI and "(B" return to: a META declaration read before
    ** the stop may have changed it, and a resumed read must return to the
    ** base in force at its stopping point, not where the last read ended. */
    uint16_t baseCharset;      /* 18 */
    uint8_t reserved20[4];     /* 20 */
    uint16_t linkCounter;      /* 24 */
    Token stack[ELEMENT_STACK_SLOTS]; /* 26: the stack uses the first 40 */
    int16_t stackTop;          /* 272: -1 when empty */
    uint16_t paraAlign;        /* 274 */
    /* With the wrap modes only (0 without): 1 while the card's paragraphs
    ** are nowrap, taken on by a paragraph that names no mode. */
    uint16_t paraNowrap;       /* 276 */
    uint16_t reserved278;
    uint16_t emSize;           /* 280 */
    uint16_t reserved282;
    uint32_t parseMode;        /* 284 */
    uint32_t textColor;        /* 288 */
    uint32_t linkColor;        /* 292 */
    uint32_t defaultRowColor;  /* 296 */
    uint32_t reserved300;
    uint16_t reserved304;
    uint16_t lastChar;         /* 306 */
    uint16_t lastStartTagId;   /* 308 */
    uint16_t reserved310;
    uint32_t rowColor;         /* 312 */
    uint16_t tableIndex;       /* 316: NO_INDEX when none */
    uint16_t rowsStarted;      /* 318 */
    uint16_t cellsStarted;     /* 320 */
    /* The actions mode's (all 0 without it): what is open of a list, where
    ** the card and the deck's template began (their soft keys are read
    ** again from there at the card's end), the options of the open list
    ** met so far, its option groups open and the options chosen on entry;
    ** the card's fieldsets open. */
    uint16_t actionBits;       /* 322: ACTION_BIT_* */
    uint32_t cardStart;        /* 324: just after the card's start tag */
    uint32_t templateStart;    /* 328: just after the template's start tag, 0 for none */
    uint16_t optionCount;      /* 332 */
    uint16_t groupDepth;       /* 334: option groups open in the open list */
    uint32_t chosenOptions;    /* 336: bit k for option k + 1, k < 32 */
    uint8_t chosenMore[124];   /* 340: from option 33 on, bit k % 8 of byte (k - 32) / 8, k < 1024 */
    uint16_t fieldsetDepth;    /* 464: fieldsets open in the card */
    uint8_t reserved466[48];
    uint16_t reserved514;
};
static_assert(sizeof(SaveData) == 516);
static_assert(offsetof(SaveData, flags) == 8);
static_assert(offsetof(SaveData, charset) == 10);
static_assert(offsetof(SaveData, g1Charset) == 12);
static_assert(offsetof(SaveData, g2Charset) == 14);
static_assert(offsetof(SaveData, g3Charset) == 16);
static_assert(offsetof(SaveData, baseCharset) == 18);
static_assert(offsetof(SaveData, linkCounter) == 24);
static_assert(offsetof(SaveData, stack) == 26);
static_assert(offsetof(SaveData, stackTop) == 272);
static_assert(offsetof(SaveData, paraAlign) == 274);
static_assert(offsetof(SaveData, paraNowrap) == 276);
static_assert(offsetof(SaveData, emSize) == 280);
static_assert(offsetof(SaveData, parseMode) == 284);
static_assert(offsetof(SaveData, textColor) == 288);
static_assert(offsetof(SaveData, linkColor) == 292);
static_assert(offsetof(SaveData, defaultRowColor) == 296);
static_assert(offsetof(SaveData, lastChar) == 306);
static_assert(offsetof(SaveData, lastStartTagId) == 308);
static_assert(offsetof(SaveData, rowColor) == 312);
static_assert(offsetof(SaveData, tableIndex) == 316);
static_assert(offsetof(SaveData, rowsStarted) == 318);
static_assert(offsetof(SaveData, cellsStarted) == 320);
static_assert(offsetof(SaveData, actionBits) == 322);
static_assert(offsetof(SaveData, cardStart) == 324);
static_assert(offsetof(SaveData, templateStart) == 328);
static_assert(offsetof(SaveData, optionCount) == 332);
static_assert(offsetof(SaveData, groupDepth) == 334);
static_assert(offsetof(SaveData, chosenOptions) == 336);
static_assert(offsetof(SaveData, chosenMore) == 340);
static_assert(offsetof(SaveData, fieldsetDepth) == 464);
static_assert(offsetof(SaveData, reserved514) == 514);

enum : int { ROUTINE_SLOTS = 150 };

/* ---- The ProcRecord, 2448 bytes ---- */
struct ProcRecord : ::ProcRecord {
    SaveData save;                     /* 0 */
    /* working state, not saved */
    InputStream* stream;               /* 520 */
    uint16_t readStatus;
    AttrPosList attrs;
    TableRecord* table;                /* current table, recomputed each read */
    uint16_t columnStarted[TABLE_COLUMNS_MAX];
    uint32_t columnColor[TABLE_COLUMNS_MAX];
    RecordArray tableStore;            /* TableRecord, growth step 1 */
    RecordArray formatStore;           /* FormatRecord, growth step 4 */
    FormatRecord defaultFormat;
    uint8_t* textBuffer;               /* the read loop's 1024-byte buffers */
    uint8_t* scratch;                  /* the one the element handlers use */
    uint16_t fileType;
    /* Leading TableStore records known to be in increasing startPos order,
    ** so the pre-scan can find a table again by binary search. Working
    ** state: never saved, re-checked against the store's count on use. */
    uint16_t tableSortedCount;
    /* 1 when the host turned the UTF-8 mode on for this document (asked
    ** at the open); 0 leaves the filter exactly as without the mode. */
    uint8_t utf8Mode;
    /* 1 while a look-ahead reads text it will read again (the table
    ** pre-scan): the encoding switches it meets are not announced, since
    ** the look-ahead puts the decoder back as it found it. */
    uint8_t charsetQuiet;
    /* For each format class, the FormatStore index its last merge gave: a
    ** guess that the next element of the class opens in the same format,
    ** checked before it is used. Working state, never saved. */
    uint16_t formatGuess[16];
    /* The charset the document was opened in: the base a saved block
    ** stands for when it carries none (a block kept by an earlier version
    ** of the filter, which left the base out of SaveData as zero). */
    uint16_t openCharset;
    /* The charset code under which the attribute value read last (by
    ** GetAttrValue, which sets it even when it finds none) got a
    ** double-byte character, 0 when it got none: its bytes are that
    ** charset's, which may not be the one in force once the value has
    ** been read (an ISO 2022 escape inside it switched back). */
    uint16_t valuePairCharset;
    /* The document's working buffers (core/stream_buffers.h), taken at its
    ** first read and kept until it is closed; null before. */
    StreamBuffers* buffers;
    /* The actions mode's variables of one card, read from the deck when
    ** first asked for (elements/deck_variables.h); working state, checked
    ** against the card's position on use. */
    struct VariableTable* variables;
    /* 1 when the host turned the actions mode on (asked at the open). */
    uint8_t actionsMode;
    /* 1 when the host asked for paragraphs' wrap modes (at the open). */
    uint8_t wrapModes;
    /* While charsetQuiet is set, the charset the host holds: the one in
    ** force where the look-ahead began. */
    uint16_t heldCharset;
    uint8_t reservedWork[4];
    WmlSoProc routines[ROUTINE_SLOTS];    /* 1216 */
    uint64_t user1;                    /* 2416 */
    uint64_t user2;                    /* 2424 */
    uint8_t reserved2432[8];
    ProcRecord* self;                  /* 2440 */
};
static_assert(offsetof(ProcRecord, stream) == 520);
static_assert(offsetof(ProcRecord, routines) == 1216);
static_assert(offsetof(ProcRecord, user1) == 2416);
static_assert(offsetof(ProcRecord, user2) == 2424);
static_assert(offsetof(ProcRecord, self) == 2440);
static_assert(sizeof(ProcRecord) == 2448);
/* clang-format on */

/* The record or stream behind a handle the host hands back (null for null). */
inline ProcRecord* RecordOf(::ProcRecord* handle) { return static_cast<ProcRecord*>(handle); }
inline InputStream* StreamOf(::InputStream* handle) { return static_cast<InputStream*>(handle); }

enum : uint16_t { SCRATCH_SIZE = 1024, TEXT_SIZE = 1023 };

} // namespace wml

#endif
