/*
 * Turns JSON objects into assignments on C++ members in two stages. Field, Range, Enum, Mask and
 * Record each wrap a reader and register it through Custom. Read then matches the members of a
 * JSON object to those readers, which check and decode the values once and return closures.
 * Running the combined closure assigns the decoded values to one target, so a single read can
 * serve many instances. References to other objects are not ready at that point, so their closures
 * queue a step on the InstanceContext, and the target must stay at the same address until RunLater
 * has run.
 */
#pragma once

#include "engine/content/LoadContext.h"
#include "engine/scene/Euler.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Template;

/// Whether a field must be given.
enum class Need { Optional, Required };

/// The fields of a behaviour (or of a plain record inside one) that content may set, each bound to
/// a member. Reading checks every field's type and rejects unknown fields; the result assigns the
/// values on each instance. Supported member types: bool, int, float, std::string, glm::vec3,
/// glm::quat (Euler degrees), enums (with Enum), layer masks (with Mask), references to other
/// objects of the same file (SceneObject*, ObjectRef, T*, Ref<T> for a behaviour T), templates
/// (const Template*), records (with Record) and std::vector of any of these.
template <class T> class FieldTable {
public:
    using Apply = std::function<void(T&, InstanceContext&)>;
    using Reader = std::function<Apply(const JsonNode&, LoadContext&)>;

    // Decode picks the conversion from V at compile time. It runs while the content is being read,
    // so a wrong type fails then, and the returned closure keeps only the decoded setter and not
    // the JSON node.
    template <class V> FieldTable& Field(std::string key, V T::*member, Need need = Need::Optional) {
        return Custom(std::move(key), need, [member](const JsonNode& node, LoadContext& context) -> Apply {
            auto set = Decode<V>(node, context);
            return [member, set](T& target, InstanceContext& instance) { set(target.*member, instance); };
        });
    }
    /// A number that must lie in [min, max] (an int or a float member).
    template <class V>
    FieldTable& Range(std::string key, V T::*member, V min, V max, Need need = Need::Optional) {
        static_assert(std::is_same_v<V, int> || std::is_same_v<V, float>,
                      "Range takes an int or a float member");
        // Both bounds are inclusive and are checked by the node at read time. With min 1 and max
        // 5, a 5 is accepted and a 6 fails before any instance exists.
        return Custom(std::move(key), need, [member, min, max](const JsonNode& node, LoadContext&) -> Apply {
            V value;
            if constexpr (std::is_same_v<V, int>)
                value = node.Int(min, max);
            else
                value = node.Float(min, max);
            return [member, value](T& target, InstanceContext&) { target.*member = value; };
        });
    }
    template <class E>
    FieldTable& Enum(std::string key, E T::*member, std::vector<std::pair<std::string, E>> names,
                     Need need = Need::Optional) {
        // The name is looked up once, at read time, by a linear and case-sensitive search in which
        // the first match wins. The closure carries just the enum value.
        return Custom(std::move(key), need, [member, names](const JsonNode& node, LoadContext&) -> Apply {
            const std::string name = node.String();
            for (const auto& [n, value] : names)
                if (n == name)
                    return [member, v = value](T& target, InstanceContext&) { target.*member = v; };
            // Reached only when no name matched. The message lists the names in the order given,
            // and Fail does not return, so the lambda needs no final return.
            std::string known;
            for (const auto& [n, value] : names)
                known += (known.empty() ? "" : ", ") + n;
            node.Fail("one of " + known);
        });
    }
    template <class M> FieldTable& Mask(std::string key, M T::*member, Need need = Need::Optional) {
        // Layer names are resolved to bits here, while the library is at hand through the context,
        // so applying is a plain assignment. An empty array gives a mask of 0.
        return Custom(std::move(key), need, [member](const JsonNode& node, LoadContext& context) -> Apply {
            const auto mask = static_cast<M>(context.Mask(node));
            return [member, mask](T& target, InstanceContext&) { target.*member = mask; };
        });
    }
    /// A record (struct) member read with its own table; `std::vector<R>` members take an array of them.
    template <class R, class M>
    FieldTable& Record(std::string key, M T::*member, std::shared_ptr<const FieldTable<R>> table,
                       Need need = Need::Optional) {
        // The shared pointer is captured by value, which keeps the nested table alive for as long
        // as this table may still read with it.
        return Custom(std::move(key), need,
                      [member, table](const JsonNode& node, LoadContext& context) -> Apply {
                          // This branch is chosen when the member is exactly a vector of R. Each
                          // array element is read with the nested table, so an error names the
                          // element's own path.
                          if constexpr (std::is_same_v<M, std::vector<R>>) {
                              std::vector<typename FieldTable<R>::Apply> items;
                              for (std::size_t i = 0; i < node.Size(); ++i)
                                  items.push_back(table->Read(node.At(i), context));
                              return [member, items](T& target, InstanceContext& instance) {
                                  auto& list = target.*member;
                                  // The list is replaced, not extended: it gets its full size of
                                  // default records before any element is filled. Growing it one
                                  // by one could move elements whose addresses nested references
                                  // have already queued for RunLater.
                                  list.assign(items.size(), R{});
                                  for (std::size_t i = 0; i < items.size(); ++i)
                                      items[i](list[i], instance);
                              };
                          } else {
                              auto apply = table->Read(node, context);
                              return [member, apply](T& target, InstanceContext& instance) {
                                  apply(target.*member, instance);
                              };
                          }
                      });
    }
    /// A field with a reader of its own.
    FieldTable& Custom(std::string key, Need need, Reader reader) {
        // Keys should be unique within a table, because Find returns the first entry with a
        // matching key.
        _fields.push_back({std::move(key), need, std::move(reader)});
        return *this;
    }

    /// Reads an object of fields (`ignored` names members read by someone else, such as "type").
    Apply Read(const JsonNode& node, LoadContext& context, std::string_view ignored = {}) const {
        std::vector<Apply> applies;
        node.ForEachMember([&](const std::string& key, const JsonNode& value) {
            // The ignored member is skipped before the lookup, otherwise it would be reported as
            // unknown.
            if (key == ignored)
                return;
            const FieldDef* def = Find(key);
            if (!def)
                value.Fail(fmt::format("a known member ({})", Names()), "the unknown member \"" + key + "\"");
            // A null counts as not given, so the member keeps the value the target already has.
            // The name was checked first, so an unknown member fails even when it is null.
            if (!value.IsNull())
                applies.push_back(def->read(value, context));
        });
        // Required fields are checked after the visit, so an unknown or mistyped member is
        // reported before a missing one. A required field set to null fails too.
        for (const FieldDef& def : _fields)
            if (def.need == Need::Required && (!node.Has(def.key) || node[def.key].IsNull()))
                node.Fail(fmt::format("a member \"{}\" (it is required)", def.key), "none");
        // The assignments run in the order of the members in the file, not in the order the fields
        // were registered. The list is captured by value and does not depend on this table staying
        // alive.
        return [applies](T& target, InstanceContext& instance) {
            for (const Apply& apply : applies)
                apply(target, instance);
        };
    }

    std::string Names() const {
        std::string names;
        for (const FieldDef& def : _fields)
            names += (names.empty() ? "" : ", ") + def.key;
        return names;
    }

private:
    struct FieldDef {
        std::string key;
        Need need;
        Reader read;
    };
    // Returns a pointer into _fields, which a later call to Custom may invalidate.
    const FieldDef* Find(std::string_view key) const {
        for (const FieldDef& def : _fields)
            if (def.key == key)
                return &def;
        return nullptr;
    }

    // The counterpart of Apply for a bare value: it writes to a V wherever that lives, which lets
    // Decode serve both members and vector elements.
    template <class V> using Setter = std::function<void(V&, InstanceContext&)>;

    // The order of the branches matters: `const Template*` and `SceneObject*` must be tested
    // before the general pointer case, which would take them for behaviours.
    template <class V> static Setter<V> Decode(const JsonNode& node, LoadContext& context) {
        if constexpr (std::is_same_v<V, bool>) {
            return Constant(node.Bool());
        } else if constexpr (std::is_same_v<V, int>) {
            return Constant(node.Int());
        } else if constexpr (std::is_same_v<V, float>) {
            return Constant(node.Float());
        } else if constexpr (std::is_same_v<V, std::string>) {
            return Constant(node.String());
        } else if constexpr (std::is_same_v<V, glm::vec3>) {
            return Constant(node.Vec3());
        } else if constexpr (std::is_same_v<V, glm::quat>) {
            return Constant(FromEuler(node.Vec3()));
        } else if constexpr (std::is_same_v<V, const Template*>) {
            // The name is checked against the library now, but the pointer is fetched anew for
            // each instance.
            TemplateRef ref = context.TemplateNamed(node);
            return [ref](V& out, InstanceContext& instance) { out = instance.Get(ref); };
        } else if constexpr (std::is_same_v<V, SceneObject*> || std::is_same_v<V, ObjectRef>) {
            ObjectPath path = context.Path(node);
            return [path](V& out, InstanceContext& instance) {
                // The named object may not be built yet, so the lookup waits for RunLater. The
                // step holds references to both `out` and `instance`, so neither may move or be
                // destroyed before then.
                instance.Later([&out, path, &instance] { out = instance.Find(path); });
            };
        } else if constexpr (std::is_pointer_v<V>) {
            using U = std::remove_pointer_t<V>;
            // Passing the type along lets LoadContext::CheckPaths also require the behaviour on
            // the object, not just the object itself.
            ObjectPath path = context.Path(node, typeid(U));
            return [path](V& out, InstanceContext& instance) {
                instance.Later([&out, path, &instance] {
                    SceneObject* object = instance.Find(path);
                    out = object ? object->GetBehaviour<U>() : nullptr;
                });
            };
        } else if constexpr (IsRef<V>::value) {
            using U = typename IsRef<V>::Target;
            ObjectPath path = context.Path(node, typeid(U));
            return [path](V& out, InstanceContext& instance) {
                instance.Later([&out, path, &instance] {
                    SceneObject* object = instance.Find(path);
                    out = object ? object->GetBehaviour<U>() : nullptr;
                });
            };
        } else if constexpr (IsVector<V>::value) {
            using E = typename V::value_type;
            std::vector<Setter<E>> items;
            for (std::size_t i = 0; i < node.Size(); ++i)
                items.push_back(Decode<E>(node.At(i), context));
            return [items](V& out, InstanceContext& instance) {
                // Sized once before the setters run, because reference setters keep the address of
                // out[i] until RunLater. Previous contents are dropped, and an empty array leaves
                // an empty vector.
                out.assign(items.size(), E{});
                for (std::size_t i = 0; i < items.size(); ++i)
                    items[i](out[i], instance);
            };
        } else {
            // The condition depends on V, so it fires only when Decode is instantiated for an
            // unsupported type. An enum member lands here as well and needs Enum instead of Field.
            static_assert(sizeof(V) == 0, "this member type has no content reader: use Custom");
        }
    }
    template <class V> static Setter<V> Constant(V value) {
        return [value](V& out, InstanceContext&) { out = value; };
    }
    // Recognises Ref<U> and exposes U as Target, which Decode needs to ask the object for the
    // right behaviour.
    template <class V> struct IsRef : std::false_type {};
    template <class U> struct IsRef<Ref<U>> : std::true_type { using Target = U; };
    template <class V> struct IsVector : std::false_type {};
    template <class E> struct IsVector<std::vector<E>> : std::true_type {};

    std::vector<FieldDef> _fields;
};

} // namespace Engine
