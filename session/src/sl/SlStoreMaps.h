// The issue-market store's keyed lists: a copy of one taken under its lock,
// and one refilled from an answer's elements.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace sl_store {

template <class Map>
std::vector<typename Map::mapped_type> Copy(std::mutex& mutex, const Map& map) {
  std::vector<typename Map::mapped_type> out;
  std::lock_guard<std::mutex> lock(mutex);
  out.reserve(map.size());
  for (const auto& [key, rec] : map) out.push_back(rec);
  return out;
}

// Empties the list, then files every element that parsed under its key.
template <class Map, class Elems, class Convert, class Key>
void Refill(std::mutex& mutex, Map& map, bool parsed, const Elems& elems, Convert convert, Key key) {
  std::lock_guard<std::mutex> lock(mutex);
  map.clear();
  if (!parsed) return;
  for (const auto& msg : elems) {
    typename Map::mapped_type rec;
    convert(msg, rec);
    map[key(rec)] = std::move(rec);
  }
}

}  // namespace sl_store
