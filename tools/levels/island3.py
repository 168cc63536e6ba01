"""Island 3."""


def levels():
    return []
