"""What the document service stand-in starts from, for the station tests that run it: a
self-signed certificate for the addresses it is reached at, and a store of one user and a chain of
containers from a vault down to an issue, each of which takes publications."""
import json
import subprocess

LEVELS = [("V1", "VAULT"), ("A1", "ACCOUNT"), ("C1", "CLIENT"), ("P1", "PROJECT"),
          ("I1", "ISSUE")]
ISSUE = LEVELS[-1][0]


def make_certificate(folder, addresses):
    """Writes server.pem and server.key into `folder`, for the first of `addresses` and each."""
    certificate, key = folder / "server.pem", folder / "server.key"
    names = ",".join(f"IP:{address}" for address in dict.fromkeys(addresses))
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=" + addresses[0], "-addext", "subjectAltName=" + names,
                    "-keyout", key, "-out", certificate], check=True, capture_output=True)
    return certificate, key


def write_store(folder, user, password):
    containers = {
        identifier: {"ID": identifier, "Type": kind, "Name": f"{identifier} name",
                     "UserDefinedID": f"{identifier}-label", "UserRights": 0x1200,
                     "parent": LEVELS[index - 1][0] if index else "", "CanPublish": 1}
        for index, (identifier, kind) in enumerate(LEVELS)}
    (folder / "store.json").write_text(json.dumps(
        {"users": {user: password}, "containers": containers, "documents": {},
         "sfdocuments": {}}))
