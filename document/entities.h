// entities.h — the entity table's operations: store, copy, delete with renumbering,
// and the number reading the entity dialog uses for its fields.
#pragma once

#include <cstdint>

#include "document/map_document.h"

// Longest text the entity dialog reads from one field.
constexpr int ENTITY_FIELD_MAX_CHARS = 127;
// Longest entity name; the record keeps a terminating NUL after it.
constexpr int ENTITY_NAME_MAX_CHARS = 19;

// The leading decimal integer of text: blanks skipped, optional sign, digits; reading
// stops at the first character that does not fit; 0 when the text does not start with
// a number. Values beyond 32 bits are clamped.
int32_t ParseLeadingInteger(const char* text);

// The leading real number of text: blanks skipped, optional sign, digits with an
// optional fraction and exponent; 0 when the text does not start with a number.
// Hexadecimal, "inf" and "nan" are not numbers here.
float ParseLeadingReal(const char* text);

// Copies name into entity.name: at most 19 bytes, always NUL-terminated, the rest zeroed.
void SetEntityName(Entity& entity, const char* name);

// Writes record into doc.entities[record.id] and recomputes the vertex lighting.
// adding: record.id must be numEntities (the new slot), which is then counted.
// Otherwise record.id must name an existing entity. An empty name is refused with the
// "doofus" warning; a full table or an id outside the table is refused with a message.
// Returns false when refused; nothing is written then.
bool StoreEntityRecord(const Entity& record, bool adding);

// Appends a copy of entity i with id = its new index. Returns the new index, or -1
// (with a message when the table is full) when i is not an entity or there is no room.
int CopyEntity(int i);

// Removes entity i; the entities after it move down one place and get ids one lower.
// Returns false (and changes nothing) when i is not an entity.
bool DeleteEntity(int i);

// True when the table has room for one more entity; otherwise tells the user so.
bool EntityTableHasRoom();
