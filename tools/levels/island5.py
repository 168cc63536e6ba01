"""Island 5."""


def levels():
    return []
