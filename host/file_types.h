/*
** file_types.h: the eleven file types the filter reads, one per encoding,
** and the encoding names a deck may declare, in one table that the filter
** and its hosts read alike.
**
** A host chooses the file type it opens a deck with as an engine does, by
** the encoding the deck's XML declaration names: a name (WML_ENCODING_NAMES)
** stands for an encoding code, and the file type that starts in that code
** (WML_FILE_TYPES) is the one; a name of any other encoding, or none,
** selects WML_FILE_TYPE_WML. The filter reads the same names in a deck's META
** charset declaration, and gives the same file types' names to a host that
** asks for its table. The codes mean nothing else to a host: what it is
** told of the text's charset comes through SOSetCharset.
**
** The tables are lists that call X once a row, so that each side makes of
** them the table it needs and the contract holds no data of its own. Plain
** C as well as C++, like every header of host/.
*/
#ifndef WML_HOST_FILE_TYPES_H
#define WML_HOST_FILE_TYPES_H

/* The file types, by the id a host opens a document with (VwStreamOpen). */
enum WmlFileTypeId {
    WML_FILE_TYPE_WML = 1151,                  /* US-ASCII, and what declares no encoding of another type */
    WML_FILE_TYPE_WML_CENTRAL_EUROPEAN = 1163, /* windows-1250 */
    WML_FILE_TYPE_WML_SHIFT_JIS = 1160,
    WML_FILE_TYPE_WML_EUC_JP = 1161,
    WML_FILE_TYPE_WML_JIS = 1159, /* ISO-2022-JP */
    WML_FILE_TYPE_WML_BIG5 = 1154,
    WML_FILE_TYPE_WML_CHINESE_EUC = 1155,
    WML_FILE_TYPE_WML_GB2312 = 1156,
    WML_FILE_TYPE_WML_KOREAN = 1162, /* EUC-KR */
    WML_FILE_TYPE_WML_WINDOWS_1251 = 1157,
    WML_FILE_TYPE_WML_KOI8_R = 1158,
};
/* How many file types there are: the rows of WML_FILE_TYPES. */
enum { WML_FILE_TYPE_COUNT = 11 };

/* X(id, name, encoding) for each file type, in the order of the filter's
** file-type table: the name it tells a host, and the code of the encoding
** it starts in. */
#define WML_FILE_TYPES(X) \
  X(WML_FILE_TYPE_WML, "Internet WML", 0x9000) \
  X(WML_FILE_TYPE_WML_CENTRAL_EUROPEAN, "WML - Central European", 0x8001) \
  X(WML_FILE_TYPE_WML_SHIFT_JIS, "WML - Japanese ShiftJIS", 0x2005) \
  X(WML_FILE_TYPE_WML_EUC_JP, "WML - Japanese EUC", 0x2004) \
  X(WML_FILE_TYPE_WML_JIS, "WML - Japanese JIS", 0x401B) \
  X(WML_FILE_TYPE_WML_BIG5, "WML - Chinese Big5", 0x2006) \
  X(WML_FILE_TYPE_WML_CHINESE_EUC, "WML - Chinese EUC", 0x2007) \
  X(WML_FILE_TYPE_WML_GB2312, "WML - Chinese GB", 0x2008) \
  X(WML_FILE_TYPE_WML_KOREAN, "WML - Korean Hangul", 0x2009) \
  X(WML_FILE_TYPE_WML_WINDOWS_1251, "WML - Cyrillic (Ansi 1251)", 0x800A) \
  X(WML_FILE_TYPE_WML_KOI8_R, "WML - Cyrillic (KOI8-R)", 0x800B)

/* X(name, encoding) for each encoding name the filter knows, several
** spellings of one encoding as they are found in decks. Names compare
** with only A-Z folded to a-z, and whole; the rows are sorted by folded
** name, so that the filter can search them by halves. */
/* How many rows WML_ENCODING_NAMES has. */
enum { WML_ENCODING_NAME_COUNT = 74 };
#define WML_ENCODING_NAMES(X) \
  X("8859_1", 0x800C) \
  X("8859_2", 0x800D) \
  X("8859_3", 0x800E) \
  X("8859_4", 0x800F) \
  X("8859_5", 0x8010) \
  X("8859_6", 0x8011) \
  X("8859_7", 0x8012) \
  X("8859_8", 0x8013) \
  X("8859_9", 0x8014) \
  X("big5", 0x2006) \
  X("cn-big5", 0x2006) \
  X("cp1250", 0x8001) \
  X("cp1251", 0x800A) \
  X("cp1253", 0x8015) \
  X("csbig5", 0x2006) \
  X("cseuckr", 0x2009) \
  X("csgb2312", 0x2008) \
  X("csiso2022jp", 0x401B) \
  X("csiso2022jp2", 0x401B) \
  X("csiso2022kr", 0x201C) \
  X("csiso58gb231280", 0x2008) \
  X("cskoi8r", 0x800B) \
  X("csshiftjis", 0x2005) \
  X("cyrillic", 0x800A) \
  X("euc-jp", 0x2004) \
  X("euc-kr", 0x2009) \
  X("gb2312", 0x2008) \
  X("gb_2312-80", 0x2008) \
  X("iso-2022-jp", 0x401B) \
  X("iso-2022-jp-2", 0x401B) \
  X("iso-2022-kr", 0x201C) \
  X("iso-8859-1", 0x800C) \
  X("iso-8859-2", 0x800D) \
  X("iso-8859-3", 0x800E) \
  X("iso-8859-4", 0x800F) \
  X("iso-8859-5", 0x8010) \
  X("iso-8859-6", 0x8011) \
  X("iso-8859-7", 0x8012) \
  X("iso-8859-8", 0x8013) \
  X("iso-8859-9", 0x8014) \
  X("jis0208", 0x401B) \
  X("jis_x0201", 0x9002) \
  X("jis_x0208-1983", 0x401B) \
  X("jis_x0212-1990", 0x401B) \
  X("koi8", 0x800B) \
  X("koi8-r", 0x800B) \
  X("kr2022", 0x201C) \
  X("shift_jis", 0x2005) \
  X("sjis", 0x2005) \
  X("UNICODE-1-1-UTF-8", 0x1000) \
  X("us-ascii", 0x9000) \
  X("windows-1250", 0x8001) \
  X("windows-1251", 0x800A) \
  X("windows-1253", 0x8015) \
  X("windows-1254", 0x8016) \
  X("windows-1255", 0x8017) \
  X("windows-1256", 0x8018) \
  X("windows-1257", 0x8019) \
  X("x-cp1250", 0x8001) \
  X("x-cp1251", 0x800A) \
  X("x-cp1253", 0x8015) \
  X("x-euc-jp", 0x2004) \
  X("x-gb2312-11", 0x2008) \
  X("x-jisx0208-11", 0x401B) \
  X("x-mac-ce", 0x8021) \
  X("x-mac-cyrillic", 0x800A) \
  X("x-mac-greek", 0x8020) \
  X("x-mac-roman", 0x801D) \
  X("x-mac-turkish", 0x801E) \
  X("x-sjis", 0x2005) \
  X("x-x-big5", 0x2006) \
  X("x0201", 0x9002) \
  X("x0208", 0x401B) \
  X("x0212", 0x401B)

#endif
