/*
** attr_values.h: an attribute value of the current tag, fetched on demand.
*/
#ifndef WML_MARKUP_ATTR_VALUES_H
#define WML_MARKUP_ATTR_VALUES_H

#include <cstdint>

#include "core/proc_record.h"

namespace wml {

/* 1 when the current tag has the attribute with a value, else 0. With buf,
** the value (at most bufSize - 1 bytes) is stored there; without (null), it
** is emitted as text followed by a paragraph break. The input position is
** left as it was. */
uint16_t GetAttrValue(uint16_t attrId, uint8_t* buf, uint16_t bufSize, ProcRecord* rec);

} // namespace wml

#endif
