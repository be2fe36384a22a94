// How the interfaces of the library's objects declare a property: a get and a put of a Variant,
// the indexed ones with an optional index argument before the value.
#pragma once

#define QLNS_PROPERTY(Name)                                                                        \
    virtual HRESULT get_##Name(Variant* value) = 0;                                                \
    virtual HRESULT put_##Name(const Variant& value) = 0

#define QLNS_INDEXED_PROPERTY(Name)                                                                \
    virtual HRESULT get_##Name(const Variant& index, Variant* value) = 0;                          \
    virtual HRESULT put_##Name(const Variant& index, const Variant& value) = 0
