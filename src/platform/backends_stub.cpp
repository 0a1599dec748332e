// Keeps the backend library non-empty on builds without window backends.
namespace rb { void backendsLinked() {} }
