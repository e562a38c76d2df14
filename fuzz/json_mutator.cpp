// Structure-aware mutator of the JSON documents (input, parameters, criteria).
//
// Byte-level mutation of this strict format almost never keeps a document readable, so the
// fuzzer would only ever explore the reader. This mutator parses the document, changes it as
// a tree and writes it back:
//  - a number: by a small step, to a special value (0, 1, -1, the 32-bit limits), to another
//    value of the same kind in the document (an operation id where a relation names an
//    operation, a resource id where a resource is named, a time among the times), with a
//    fraction where the field is a Currency;
//  - a Boolean: flipped; the order's "Strategia": another direction (or an unknown word);
//  - a list: an item duplicated (the copy of an order, operation, group or calendar gets new
//    ids half of the time), removed, swapped, or moved or copied to another list of the same
//    records; a dependent group added to or taken from a resource;
// then numbers the objects' "id" members 1, 2, ... again, depth first, so the document stays
// readable. One mutation in eight, and every text that is not JSON, goes to libFuzzer's own
// byte-level mutation, which keeps the reader itself under test.
// Setting ZORV_FUZZ_BYTES=1 in the environment turns the structure-aware part off (for
// comparing coverage).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using Json = nlohmann::ordered_json;
constexpr int kMaxDepth = 96;

enum class Domain { Time, Operation, Resource, Group, Small, RelationType, Currency, Iterations };

struct Field {
    Json* record;
    std::string type;   // record name without the unit, e.g. "TOperacja"
    std::string name;
    Json* value;
};

struct ListRef {
    Json* items;        // the "Items" array
    std::string field;  // the List field's name: lists with equal names hold the same records
};

struct Tree {
    std::vector<Field> fields;
    std::vector<ListRef> lists;
    std::vector<int64_t> operations, resources, groups, times;
};

std::string ShortType(const Json& rec) {
    auto it = rec.find("type");
    if (it == rec.end() || !it->is_string()) return {};
    const std::string& t = it->get_ref<const std::string&>();
    auto dot = t.rfind('.');
    return dot == std::string::npos ? t : t.substr(dot + 1);
}

Domain DomainOf(const std::string& type, const std::string& name) {
    if (name == "OperacjaNad" || name == "OperacjaPod") return Domain::Operation;
    if (name == "Id") {
        if (type == "TOperacja" || type == "TOperacjaZaplanowana") return Domain::Operation;
        if (type == "TZasob" || type == "TZasobKal" || type == "TZasobZaplanowany") return Domain::Resource;
        if (type == "TGrupa") return Domain::Group;
        return Domain::Small;
    }
    if (name == "Id_GrupaWiodaca") return Domain::Group;
    if (name == "Typ") return Domain::RelationType;
    if (name == "Min" || name == "Max" || name == "Pojemnosc" || name == "Priorytet" || name == "PunktKontrolny")
        return Domain::Small;
    if (name == "LiczbaIteracjiLos") return Domain::Iterations;
    if (name == "Procent" || name == "Wydajnosc" || type == "TKryteriaOcen") return Domain::Currency;
    return Domain::Time;
}

void Collect(Json& rec, Tree& t, int depth) {
    if (depth > kMaxDepth || !rec.is_object()) return;
    auto fit = rec.find("fields");
    if (fit == rec.end() || !fit->is_object()) return;
    std::string type = ShortType(rec);
    for (auto& [name, value] : fit->items()) {
        if (type == "TSTObjectList") {
            if (name == "Items" && value.is_array())
                for (auto& item : value) Collect(item, t, depth + 1);
            continue;
        }
        t.fields.push_back({&rec, type, name, &value});
        if (value.is_number_integer()) {
            int64_t v = value.get<int64_t>();
            switch (DomainOf(type, name)) {
                case Domain::Operation: t.operations.push_back(v); break;
                case Domain::Resource: t.resources.push_back(v); break;
                case Domain::Group: t.groups.push_back(v); break;
                case Domain::Time: t.times.push_back(v); break;
                default: break;
            }
        } else if (value.is_object()) {
            if (ShortType(value) == "TSTObjectList") {
                auto items = value.find("fields");
                if (items != value.end() && items->is_object()) {
                    auto arr = items->find("Items");
                    if (arr != items->end() && arr->is_array()) t.lists.push_back({&*arr, name});
                }
            }
            Collect(value, t, depth + 1);
        }
    }
}

class Mutator {
public:
    explicit Mutator(unsigned seed) : rng_(seed) {}

    size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    bool OneIn(size_t n) { return Below(n) == 0; }
    template <typename V>
    auto& Pick(V& v) { return v[Below(v.size())]; }

    int64_t Clamp32(int64_t v) { return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); }

    int64_t NewInteger(int64_t old, Domain d, const Tree& t) {
        const std::vector<int64_t>* pool = nullptr;
        if (d == Domain::Operation) pool = &t.operations;
        if (d == Domain::Resource) pool = &t.resources;
        if (d == Domain::Group) pool = &t.groups;
        if (d == Domain::Time) pool = &t.times;
        if (pool && !pool->empty() && OneIn(2)) return (*pool)[Below(pool->size())];
        switch (d) {
            case Domain::RelationType: return static_cast<int64_t>(Below(7)) - 1;
            case Domain::Small: return OneIn(4) ? Clamp32(old * 2 + 1) : static_cast<int64_t>(Below(6)) - 1;
            case Domain::Iterations: return static_cast<int64_t>(Below(10));
            default: break;
        }
        switch (Below(9)) {
            case 0: return 0;
            case 1: return OneIn(2) ? 1 : -1;
            case 2: return OneIn(2) ? INT32_MAX : INT32_MIN;
            case 3: return Clamp32(old * 2);
            case 4: return old / 2;
            case 5: return Clamp32(-old);
            case 6: return static_cast<int64_t>(Below(2000));
            default: return Clamp32(old + static_cast<int64_t>(Below(41)) - 20);
        }
    }

    Json NewCurrency(const Json& old) {
        double v = old.is_number() ? old.get<double>() : 0;
        switch (Below(8)) {
            case 0: return 0;
            case 1: return 100;
            case 2: return 0.5;
            case 3: return -v;
            case 4: return v * 2;
            case 5: return 33.3333;
            case 6: return static_cast<int64_t>(Below(300));
            default: return v + (static_cast<double>(Below(2001)) - 1000) / 100.0;
        }
    }

    void MutateField(Field& f, Tree& t) {
        Json& v = *f.value;
        if (v.is_boolean()) {
            v = !v.get<bool>();
        } else if (v.is_string()) {
            static const char* kWords[] = {"Forward", "Backward", "", "forward", "Naprzód"};
            v = kWords[Below(5)];
        } else if (v.is_number()) {
            Domain d = DomainOf(f.type, f.name);
            if (d == Domain::Currency)
                v = NewCurrency(v);
            else
                v = NewInteger(v.is_number_integer() ? v.get<int64_t>() : 0, d, t);
        } else if (v.is_null() && f.name == "GrupaZalezna") {
            // Give the resource a dependent group copied from any group of the document.
            std::vector<Json*> groups;
            for (auto& l : t.lists)
                if (l.field == "GrupyZasobow")
                    for (auto& g : *l.items) groups.push_back(&g);
            if (!groups.empty()) v = *Pick(groups);
        } else if (v.is_object() && f.name == "GrupaZalezna") {
            v = nullptr;
        } else if (OneIn(8)) {
            // A list or record field: now and then drop the member (it reads as absent).
            (*f.record)["fields"].erase(f.name);
        } else {
            MutateList(t);
        }
    }

    // New ids for a copied record and the operations inside it (orders, operations),
    // resources (calendars) or groups.
    void Reidentify(Json& rec, Tree& t) {
        std::string type = ShortType(rec);
        auto fit = rec.find("fields");
        if (fit == rec.end() || !fit->is_object()) return;
        auto fresh = [&](std::vector<int64_t>& pool) {
            int64_t m = pool.empty() ? 0 : *std::max_element(pool.begin(), pool.end());
            int64_t v = Clamp32(m + 1);
            pool.push_back(v);
            return v;
        };
        auto id = fit->find("Id");
        if (id != fit->end() && id->is_number_integer()) {
            if (type == "TOperacja") *id = fresh(t.operations);
            else if (type == "TZasobKal") *id = fresh(t.resources);
            else if (type == "TGrupa") *id = fresh(t.groups);
            else if (type == "TZlecenie") *id = Clamp32(id->get<int64_t>() + 1000);
        }
        if (type == "TZlecenie") {
            auto ops = fit->find("OperacjeDoPlanowania");
            if (ops != fit->end() && ops->is_object() && (*ops)["fields"].is_object()) {
                auto& items = (*ops)["fields"]["Items"];
                if (items.is_array())
                    for (auto& op : items) Reidentify(op, t);
            }
        }
    }

    bool MutateList(Tree& t) {
        if (t.lists.empty()) return false;
        ListRef& l = Pick(t.lists);
        Json& items = *l.items;
        size_t n = items.size();
        switch (Below(6)) {
            case 0:
            case 1: {  // duplicate
                if (n == 0) return false;
                Json copy = items[Below(n)];
                if (OneIn(2)) Reidentify(copy, t);
                items.insert(items.begin() + static_cast<std::ptrdiff_t>(Below(n + 1)), std::move(copy));
                return true;
            }
            case 2:  // remove
                if (n == 0) return false;
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(Below(n)));
                return true;
            case 3:  // swap
                if (n < 2) return false;
                std::swap(items[Below(n)], items[Below(n)]);
                return true;
            default: {  // move or copy from another list of the same records
                std::vector<ListRef*> same;
                for (auto& o : t.lists)
                    if (o.field == l.field && o.items != l.items && !o.items->empty()) same.push_back(&o);
                if (same.empty()) return false;
                Json& from = *Pick(same)->items;
                size_t k = Below(from.size());
                Json item = from[k];
                bool move = OneIn(2);
                if (!move) Reidentify(item, t);
                // Insert first: this list may lie inside the moved item, which the erase frees.
                items.insert(items.begin() + static_cast<std::ptrdiff_t>(Below(n + 1)), std::move(item));
                if (move) from.erase(from.begin() + static_cast<std::ptrdiff_t>(k));
                return true;
            }
        }
    }

    // One to four changes; false when none applied.
    bool Mutate(Json& doc) {
        int changes = 1 + static_cast<int>(Below(4));
        bool any = false;
        for (int i = 0; i < changes; ++i) {
            Tree t;  // collected anew: a change may move or free what the last one saw
            Collect(doc, t, 0);
            if (OneIn(4) ? MutateList(t) : false) {
                any = true;
                continue;
            }
            if (t.fields.empty()) continue;
            MutateField(Pick(t.fields), t);
            any = true;
        }
        return any;
    }

private:
    std::mt19937_64 rng_;
};

// Numbers the "id" members 1, 2, ... in the order the objects open; "ref" members follow
// the object they named (the first one with that id).
void Renumber(Json& doc) {
    std::vector<std::pair<Json, int64_t>> renamed;
    std::vector<Json*> refs;
    int64_t next = 0;
    std::vector<std::pair<Json*, int>> stack{{&doc, 0}};
    while (!stack.empty()) {
        auto [v, depth] = stack.back();
        stack.pop_back();
        if (depth > kMaxDepth) continue;
        if (v->is_object()) {
            auto id = v->find("id");
            if (id != v->end()) {
                renamed.emplace_back(*id, ++next);
                *id = next;
            }
            if (v->contains("ref")) refs.push_back(v);
            std::vector<Json*> kids;
            for (auto& [k, child] : v->items())
                if (child.is_structured()) kids.push_back(&child);
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(*it, depth + 1);
        } else if (v->is_array()) {
            for (auto it = v->rbegin(); it != v->rend(); ++it)
                if (it->is_structured()) stack.emplace_back(&*it, depth + 1);
        }
    }
    for (Json* r : refs) {
        Json& ref = (*r)["ref"];
        for (auto& [old, now] : renamed)
            if (old == ref) {
                ref = now;
                break;
            }
    }
}

// Nesting depth of a text, ignoring brackets inside strings (the mutator's tree code
// recurses; deeper texts go to the byte-level mutation).
int Depth(const uint8_t* data, size_t size) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < size; ++i) {
        uint8_t c = data[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

bool BytesOnly() {
    static const bool bytes = [] {
        const char* e = std::getenv("ZORV_FUZZ_BYTES");
        return e && *e && std::strcmp(e, "0") != 0;
    }();
    return bytes;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    Mutator m(seed);
    if (BytesOnly() || m.OneIn(8) || Depth(data, size) > kMaxDepth) return LLVMFuzzerMutate(data, size, maxSize);
    Json doc = Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !m.Mutate(doc)) return LLVMFuzzerMutate(data, size, maxSize);
    Renumber(doc);
    std::string text = doc.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}
