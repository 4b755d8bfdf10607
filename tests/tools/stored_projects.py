"""User defaults written by the projects' tool tests: a home and configuration of their own, and the stored
project list in its encoding."""

import base64
import json
import os

DEFAULT = "00000000-0000-0000-0000-000000000001"


def data(value):
    return {"$data": base64.b64encode(json.dumps(value).encode()).decode()}


def undata(value):
    return json.loads(base64.b64decode(value["$data"]))


def project(id, name, **fields):
    return dict({"id": id, "name": name, "hiddenFromRail": False, "isDefault": False}, **fields)


class Defaults:
    """The folders under ROOT and the defaults.json the tool reads and writes there."""

    def __init__(self, root):
        self.home = os.path.join(root, "home")
        self.config = os.path.join(root, "config")
        os.makedirs(self.home, exist_ok=True)
        os.makedirs(os.path.join(self.config, "vorlix"), exist_ok=True)
        self.env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=self.config,
                        XDG_DATA_HOME=os.path.join(root, "data"))

    def path(self):
        return os.path.join(self.config, "vorlix", "defaults.json")

    def write(self, defaults):
        with open(self.path(), "w") as file:
            json.dump(defaults, file)

    def read(self):
        with open(self.path()) as file:
            return json.load(file)
