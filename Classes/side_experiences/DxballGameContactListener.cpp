/*
 * Keeps a list of touching pairs: a begin appends one entry, an end erases one match, so duplicate
 * pairs need as many ends.
 */
#include "side_experiences/DxballGameContactListener.h"

#include <algorithm>

void DxballGameContactListener::BeginContact(b2Contact* contact) {
    m_contacts.emplace_back(contact->GetFixtureA(), contact->GetFixtureB());
}

void DxballGameContactListener::EndContact(b2Contact* contact) {
    const Pair pair(contact->GetFixtureA(), contact->GetFixtureB());
    auto it = std::find(m_contacts.begin(), m_contacts.end(), pair);
    if (it != m_contacts.end()) m_contacts.erase(it);
}
