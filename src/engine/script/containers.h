#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/script/value.h"

// The lists, maps and grids that mod code reaches through boxes. They belong to whoever keeps the
// store: the game keeps its own, and the interpreter asks the store to make the ones that mod code
// creates and to destroy them with the program that made them. A handle is never reused, so a box
// that outlived its container reads as gone instead of reaching a stranger's container.

namespace script {

class ContainerStore {
 public:
  virtual ~ContainerStore() = default;

  virtual std::int64_t Create(BoxKind kind, int width = 0, int height = 0) = 0;
  virtual void Destroy(BoxKind kind, std::int64_t handle) = 0;
  virtual bool Exists(BoxKind kind, std::int64_t handle) const = 0;

  // Lists. Positions are checked by the caller against ListSize.
  virtual std::size_t ListSize(std::int64_t list) const = 0;
  virtual Value ListGet(std::int64_t list, std::size_t position) const = 0;
  virtual void ListSet(std::int64_t list, std::size_t position, Value value) = 0;
  virtual void ListInsert(std::int64_t list, std::size_t position, Value value) = 0;
  virtual void ListErase(std::int64_t list, std::size_t position) = 0;
  virtual void ListClear(std::int64_t list) = 0;

  // Maps with string or number keys; keys() lists them in a stable order.
  virtual std::optional<Value> MapGet(std::int64_t map, const Value& key) const = 0;
  virtual void MapSet(std::int64_t map, const Value& key, Value value) = 0;
  virtual bool MapErase(std::int64_t map, const Value& key) = 0;
  virtual std::vector<Value> MapKeys(std::int64_t map) const = 0;
  virtual void MapClear(std::int64_t map) = 0;

  // Grids of width by height cells, each undefined at first.
  virtual int GridWidth(std::int64_t grid) const = 0;
  virtual int GridHeight(std::int64_t grid) const = 0;
  virtual Value GridGet(std::int64_t grid, int x, int y) const = 0;
  virtual void GridSet(std::int64_t grid, int x, int y, Value value) = 0;
  virtual void GridResize(std::int64_t grid, int width, int height) = 0;
};

// The store kept in memory, for tools and tests and for a game that has no store of its own.
class MemoryContainerStore : public ContainerStore {
 public:
  ~MemoryContainerStore() override;
  std::int64_t Create(BoxKind kind, int width = 0, int height = 0) override;
  void Destroy(BoxKind kind, std::int64_t handle) override;
  bool Exists(BoxKind kind, std::int64_t handle) const override;

  std::size_t ListSize(std::int64_t list) const override;
  Value ListGet(std::int64_t list, std::size_t position) const override;
  void ListSet(std::int64_t list, std::size_t position, Value value) override;
  void ListInsert(std::int64_t list, std::size_t position, Value value) override;
  void ListErase(std::int64_t list, std::size_t position) override;
  void ListClear(std::int64_t list) override;

  std::optional<Value> MapGet(std::int64_t map, const Value& key) const override;
  void MapSet(std::int64_t map, const Value& key, Value value) override;
  bool MapErase(std::int64_t map, const Value& key) override;
  std::vector<Value> MapKeys(std::int64_t map) const override;
  void MapClear(std::int64_t map) override;

  int GridWidth(std::int64_t grid) const override;
  int GridHeight(std::int64_t grid) const override;
  Value GridGet(std::int64_t grid, int x, int y) const override;
  void GridSet(std::int64_t grid, int x, int y, Value value) override;
  void GridResize(std::int64_t grid, int width, int height) override;

  std::size_t Count() const { return containers_.size(); }

 private:
  // Map keys: numbers and strings kept apart, so 1 and "1" are two keys.
  struct Key {
    bool text = false;
    double number = 0;
    std::string string;
    friend bool operator<(const Key& a, const Key& b) {
      if (a.text != b.text) return b.text;
      return a.text ? a.string < b.string : a.number < b.number;
    }
  };
  struct Container {
    BoxKind kind;
    std::vector<Value> items;  // a list's items, or a grid's cells row by row
    std::map<Key, Value> map;
    int width = 0;
    int height = 0;
    std::size_t countedBytes = 0;
  };
  // Keeps the script memory count up to date with what a container holds, so that the interpreter's
  // memory limit covers containers too.
  static void Recount(Container& container);
  static Key KeyOf(const Value& key);
  Container& Get(std::int64_t handle);
  const Container& Get(std::int64_t handle) const;

  std::unordered_map<std::int64_t, std::unique_ptr<Container>> containers_;
  std::int64_t nextHandle_ = 1;
};

}  // namespace script
