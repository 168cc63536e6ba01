/*
 * Forwards each layer operation of the one screen layer to a replaceable implementation, which
 * starts as a CScreenLayerNull and is swapped through SetImpl when the graphics task installs its
 * own. The wrapper holds no sprites and no state besides the implementation pointer, so each
 * call's result is whatever the current implementation answers.
 */
#include "ceng/gfx/sprites/screenlayer.h"

namespace ceng {

CScreenLayer::CScreenLayer() : myImpl( std::make_unique<CScreenLayerNull>() )
{
    // Made on first use, which may come in a level's line: it is never the level's.
    BelongToTheGame();
}

CScreenLayer::~CScreenLayer() = default;

void CScreenLayer::SetImpl( std::unique_ptr<IScreenLayer> impl )
{
    // A null impl becomes a CScreenLayerNull, so myImpl is never null and each forwarder below
    // dereferences it without a test. The assignment destroys the old implementation.
    myImpl = impl ? std::move( impl ) : std::make_unique<CScreenLayerNull>();
}

int CScreenLayer::GetType() const
{
    return sprite_screenlayer;
}

bool CScreenLayer::IsEmpty() const
{
    return myImpl->IsEmpty();
}

bool CScreenLayer::Draw( const CSprite& target )
{
    return myImpl->Draw( target );
}

void CScreenLayer::CheckUpdate()
{
    myImpl->CheckUpdate();
}

void CScreenLayer::AddSprite( CSprite* s )
{
    myImpl->AddSprite( s );
}

void CScreenLayer::RemoveSprite( CSprite* s )
{
    myImpl->RemoveSprite( s );
}

void CScreenLayer::ForgetHidden( const CSprite* s )
{
    myImpl->ForgetHidden( s );
}

void CScreenLayer::SortSprites()
{
    myImpl->SortSprites();
}

void CScreenLayer::HideTo( CSprite* s )
{
    myImpl->HideTo( s );
}

void CScreenLayer::HideTo( int z )
{
    myImpl->HideTo( z );
}

void CScreenLayer::SetTarget( CSprite* target )
{
    myImpl->SetTarget( target );
}

CSprite* CScreenLayer::GetTarget()
{
    return myImpl->GetTarget();
}

void CScreenLayer::HideSprite( CSprite* s )
{
    myImpl->HideSprite( s );
}

void CScreenLayer::ShowSprite( CSprite* s )
{
    myImpl->ShowSprite( s );
}

bool CScreenLayer::DrawAll( const CSprite& target )
{
    return myImpl->DrawAll( target );
}

void CScreenLayer::Update()
{
    myImpl->Update();
}

void CScreenLayer::SetDrawAll()
{
    myImpl->SetDrawAll();
}

} // namespace ceng
