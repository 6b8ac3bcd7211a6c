#pragma once

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/detail/stack_constructor.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/nvp.hpp>

#include <deque>
#include <utility>
#include <vector>

// XML archives come from other computers, so the item count a stored collection claims is not
// trusted: the XML readers grow vectors and deques one loaded item at a time instead of sizing them
// from the count first, so a count far beyond its data fails at the end of the data, having
// allocated no more than the data held. The stored form is boost's own ("count", "item_version",
// one "item" per element). A vector may move its elements while it grows, so no stored pointer may
// refer to an element of a vector (none does in this program).
//
// These overloads are more specialised than boost's and are found through the version argument of
// boost's free loader; Archives.h includes this header so that every archive user sees them.
namespace archiving::detail
{
// Loads one item. A collection that owns heap objects overloads it beside its item type (found by
// argument lookup) to free the object of an item whose load failed part of the way: boost leaves
// that object behind.
template <class Archive, class Item>
void loadCollectionItem(Archive& archive, Item& item)
{
    archive >> boost::serialization::make_nvp("item", item);
}

template <class Archive, class Collection>
void loadCollectionItemByItem(Archive& archive, Collection& collection)
{
    using namespace boost::serialization;
    collection_size_type count;
    archive >> make_nvp("count", count);
    item_version_type itemVersion(0);
    if (library_version_type(3) < archive.get_library_version())
        archive >> make_nvp("item_version", itemVersion);
    collection.clear();
    for (std::size_t loaded = 0; loaded < count; ++loaded)
    {
        boost::serialization::detail::stack_construct<Archive, typename Collection::value_type> item(archive, itemVersion);
        loadCollectionItem(archive, item.reference());
        collection.push_back(std::move(item.reference()));
        archive.reset_object_address(&collection.back(), item.address());
    }
}
} // namespace archiving::detail

namespace boost::serialization
{
template <class U, class Allocator>
void load(boost::archive::xml_iarchive& archive, std::vector<U, Allocator>& collection, const unsigned int)
{
    archiving::detail::loadCollectionItemByItem(archive, collection);
}

template <class U, class Allocator>
void load(boost::archive::xml_wiarchive& archive, std::vector<U, Allocator>& collection, const unsigned int)
{
    archiving::detail::loadCollectionItemByItem(archive, collection);
}

template <class U, class Allocator>
void load(boost::archive::xml_iarchive& archive, std::deque<U, Allocator>& collection, const unsigned int)
{
    archiving::detail::loadCollectionItemByItem(archive, collection);
}

template <class U, class Allocator>
void load(boost::archive::xml_wiarchive& archive, std::deque<U, Allocator>& collection, const unsigned int)
{
    archiving::detail::loadCollectionItemByItem(archive, collection);
}
} // namespace boost::serialization
