// entities.cpp — storing, copying and deleting entities, and reading their numbers.
#include "document/entities.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cstring>
#include <string>

#include "base/host.h"
#include "document/lighting.h"

namespace {

// Skips the characters that isspace accepts in the C locale.
const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    return p;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int32_t ParseLeadingInteger(const char* text) {
    if (!text) return 0;
    const char* p = SkipBlanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    long long value = 0;
    for (; IsDigit(*p); ++p) {
        // Digits stop accumulating once the value exceeds INT32_MAX + 1, so the long long cannot
        // overflow. Allowing one past INT32_MAX lets "-2147483648" give INT32_MIN exactly, while
        // longer digit runs clamp below.
        if (value <= (long long)INT32_MAX + 1) value = value * 10 + (*p - '0');
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return (int32_t)value;
}

float ParseLeadingReal(const char* text) {
    if (!text) return 0.0f;
    const char* p = SkipBlanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    // The longest prefix of the form digits [. digits] [e [sign] digits].
    const char* start = p;
    const char* q = p;
    bool digits = false;
    while (IsDigit(*q)) ++q, digits = true;
    // "12." and ".5" are numbers, but "." or "-." alone has no digit and gives 0.
    if (*q == '.') {
        ++q;
        while (IsDigit(*q)) ++q, digits = true;
    }
    if (!digits) return 0.0f;
    // An "e" with no digits after it is left out: "3e" reads as 3.
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-') ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e)) ++e;
            q = e;
        }
    }
    std::string number(start, q);
    // A number such as ".5" is read as "0.5".
    if (number[0] == '.') number.insert(number.begin(), '0');
    // from_chars reads the C locale's decimal point whatever the user's locale is.
    double wide = 0.0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), wide);
    // A value beyond a double's range gives 0 when its exponent is negative and FLT_MAX otherwise;
    // the sign is applied after.
    if (result.ec == std::errc::result_out_of_range) {
        size_t e = number.find_first_of("eE");
        bool tiny = e != std::string::npos && number[e + 1] == '-';
        wide = tiny ? 0.0 : FLT_MAX;
    }
    // Values that fit a double but not a float, such as 1e39, also become FLT_MAX.
    if (wide > FLT_MAX) wide = FLT_MAX;  // beyond a float: the largest one
    float value = (float)wide;
    return negative ? -value : value;
}

void SetEntityName(Entity& entity, const char* name) {
    // The whole buffer is zeroed first, so the bytes after the name and the terminator are always
    // 0.
    std::memset(entity.name, 0, sizeof entity.name);
    if (!name) return;
    size_t length = std::strlen(name);
    if (length > ENTITY_NAME_MAX_CHARS) length = ENTITY_NAME_MAX_CHARS;
    std::memcpy(entity.name, name, length);
}

bool EntityTableHasRoom() {
    if (doc.numEntities < MAX_ENTITIES) return true;
    HostMessageBox("The entity table is full (1024 entities). Delete an entity before adding another.",
                   "Entity Table Full", true, ICON_WARNING);
    return false;
}

bool StoreEntityRecord(const Entity& record, bool adding) {
    // The checks run in a fixed order: name, then room, then id, so an unnamed entity is refused
    // before the table is even checked.
    if (record.name[0] == '\0') {
        HostMessageBox("You have not given this entity a name.. doofus!", "Stupid User Error", true,
                       ICON_WARNING);
        return false;
    }
    if (adding) {
        if (!EntityTableHasRoom()) return false;
        if (record.id != doc.numEntities) {
            HostMessageBox("This entity's ID does not match the next free place in the entity table.", nullptr,
                           true, ICON_WARNING);
            return false;
        }
    } else if (record.id < 0 || record.id >= doc.numEntities) {
        HostMessageBox("This entity's ID does not name an entity of the map.", nullptr, true, ICON_WARNING);
        return false;
    }
    Entity& target = doc.entities[record.id];
    target = record;
    // Forces the terminator even when the record's name filled its whole buffer.
    target.name[ENTITY_NAME_MAX_CHARS] = '\0';
    if (adding) doc.numEntities++;
    // Lighting is recomputed after the count is updated, so a newly added entity is included.
    ComputeVertexLighting();
    return true;
}

int CopyEntity(int i) {
    if (i < 0 || i >= doc.numEntities) return -1;
    if (!EntityTableHasRoom()) return -1;
    int index = doc.numEntities;
    doc.entities[index] = doc.entities[i];
    // The copy's id must match its index, as StoreEntityRecord requires.
    doc.entities[index].id = index;
    doc.numEntities++;
    return index;
}

bool DeleteEntity(int i) {
    if (i < 0 || i >= doc.numEntities) return false;
    for (int k = i; k + 1 < doc.numEntities; ++k) {
        doc.entities[k] = doc.entities[k + 1];
        // Ids are shifted with the records, so each id stays equal to its index.
        doc.entities[k].id -= 1;
    }
    doc.numEntities--;
    // The freed last slot is zeroed, so it holds no stale copy of the last entity.
    std::memset(&doc.entities[doc.numEntities], 0, sizeof(Entity));
    return true;
}
