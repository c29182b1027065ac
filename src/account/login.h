#pragma once
// login: the e-mail log-in form, "Member Login". "Login" sends the user name and the
// password as typed to the backend client ("login"), tested for nothing; "Forget Password?"
// asks for a password reset of the typed user name ("Forget_Pass"), or says "Please add
// username" while none is typed. What the answers do is the client's: the form stays. Only
// the account menu leads here. Built afresh on each visit: it removes itself once it has
// hidden.
namespace login {

// Registers the scene under its name, "login".
void registerScene();

}  // namespace login
